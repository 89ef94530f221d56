/*
 * Gives the physics components one prefixed warning route and the pose of one transform in
 * another's frame.
 */
#include "platform/physics/detail/ComponentSupport.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace physics::detail {

void ComponentWarning(std::string_view message) { engine::Log::Warning("[physics] " + std::string(message)); }

void RelativePose(const engine::Transform& body, const engine::Transform& child, glm::vec3& position,
                  glm::quat& rotation) {
    const glm::quat inverse = glm::inverse(body.Rotation());
    position = inverse * (child.Position() - body.Position());
    // Normalizing removes the rounding drift of the quaternion product, so callers get a unit
    // rotation.
    rotation = glm::normalize(inverse * child.Rotation());
}

}  // namespace physics::detail
