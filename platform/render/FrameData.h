#pragma once
// What one frame turns into once culled and batched: the same for every back end, so the
// preparation can be measured and tested without a GPU.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"

namespace render {

// One object as the GPU sees it: the rows of its 3x4 world matrix, its colour, its
// emission (w = 1 for unlit).
struct InstanceData {
    glm::vec4 rows[3];
    glm::vec4 color;
    glm::vec4 emission;

    static InstanceData From(const glm::mat4& world, const Material& material);
};

// True when the matrix mirrors (negative scale on an odd number of axes). World matrices
// are expected to be translation, rotation and scale, without shear.
bool IsMirrored(const glm::mat4& world);

// One instanced draw: `instanceCount` instances of a mesh, starting at `firstInstance` in
// the frame's instance list.
struct DrawBatch {
    MeshId mesh;
    BlendMode blend = BlendMode::Opaque;
    bool mirrored = false;  // world matrices that flip handedness: faces wind the other way
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

struct PreparedView {
    Camera camera;
    PixelRect viewport;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    std::vector<DrawBatch> opaque;   // any order
    std::vector<DrawBatch> blended;  // in drawing order, far to near
    uint32_t staticVisible = 0;
    uint32_t staticCulled = 0;
    uint32_t dynamicVisible = 0;
    uint32_t dynamicCulled = 0;
    uint32_t cellsVisible = 0;
    uint32_t cellsTotal = 0;
};

struct OverlayVertex {
    glm::vec2 position;
    glm::vec2 uv;
    uint32_t color;  // RGBA8, red in the lowest byte
};

// Consecutive quads with the same texture and clip rectangle share one draw.
struct OverlayBatch {
    TextureId texture;
    PixelRect clip;  // already limited to the drawable
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

struct PreparedFrame {
    int width = 0;
    int height = 0;
    std::vector<PreparedView> views;
    std::vector<InstanceData> instances;
    std::vector<OverlayVertex> overlayVertices;  // four per quad
    std::vector<OverlayBatch> overlayBatches;
};

struct FrameStats {
    int views = 0;
    int drawCalls = 0;  // instanced draws, sky passes and overlay batches
    int instances = 0;
    int staticVisible = 0;
    int staticCulled = 0;
    int dynamicVisible = 0;
    int dynamicCulled = 0;
    int cellsVisible = 0;
    int cellsTotal = 0;
    int overlayQuads = 0;
    int overlayBatches = 0;
    int rejectedDraws = 0;  // draws of unknown or released meshes
};

}  // namespace render
