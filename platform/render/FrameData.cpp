/*
 * Packs a world matrix and a material into one 80-byte instance record, and detects handedness
 * flips.
 */
#include "platform/render/FrameData.h"

#include <glm/matrix.hpp>

namespace render {

InstanceData InstanceData::From(const glm::mat4& world, const Material& material) {
    InstanceData data;
    for (int row = 0; row < 3; ++row) {
        data.rows[row] = glm::vec4(world[0][row], world[1][row], world[2][row], world[3][row]);
    }
    data.color = material.Color();
    data.emission = glm::vec4(material.Emission(), material.IsUnlit() ? 1.0f : 0.0f);
    return data;
}

// Scale (-1, 1, 1) gives -1; (-1, -1, 1) gives 1, a plain rotation.
bool IsMirrored(const glm::mat4& world) { return glm::determinant(glm::mat3(world)) < 0.0f; }

}  // namespace render
