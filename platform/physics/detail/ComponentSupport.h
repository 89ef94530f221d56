#pragma once
// Private to platform/physics: what the components share.

#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Transform;
}

namespace physics::detail {

// The one place the components log through.
void ComponentWarning(std::string_view message);

// Pose of `child` in the frame of `body` (scale left out: bodies do not scale).
void RelativePose(const engine::Transform& body, const engine::Transform& child, glm::vec3& position,
                  glm::quat& rotation);

}  // namespace physics::detail
