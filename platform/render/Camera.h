#pragma once
// A camera for one frame. World convention: +X right, +Y up, +Z forward (left-handed);
// a camera looks along its own +Z with its own +Y up.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/RenderTypes.h"

namespace render {

enum class ProjectionKind {
    Perspective = 0,
    Orthographic = 1,  // top-down map views
};

enum class ClearMode {
    Sky = 0,         // sky gradient behind the scene
    SolidColor = 1,  // clearColor
    DepthOnly = 2,   // draws over what earlier cameras left
};

struct Camera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    ProjectionKind projection = ProjectionKind::Perspective;
    float fieldOfView = 60.0f;        // vertical, degrees (perspective)
    float orthographicSize = 50.0f;   // half the view height in world units (orthographic)
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    ViewportRect viewport;            // where on the screen this camera draws
    ClearMode clear = ClearMode::Sky;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool fog = true;
    uint32_t cullingMask = Layers::All & ~Layers::Minimap;
    // Static objects on these layers are not drawn beyond detailDistance (small things that
    // the fog has all but swallowed by then); none by default.
    uint32_t detailLayers = 0;
    float detailDistance = 0.0f;

    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // The viewport in pixels of a drawable of the given size (origin top-left).
    PixelRect ViewportPixels(int drawableWidth, int drawableHeight) const;

    // A camera straight above `center` looking down, the top of the view towards +Z.
    static Camera TopDown(const glm::vec3& center, float height, float halfSize);
};

}  // namespace render
