#pragma once
// Lighting, fog and sky for the whole frame. Colours are in display (sRGB) values, as a
// designer picks them.

#include <glm/vec3.hpp>

namespace render {

struct SunLight {
    glm::vec3 direction{-0.35f, -0.8f, 0.45f};  // the way the light travels
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    // Soft wrap: faces turned up to this far away from the sun still catch some light.
    float wrap = 0.35f;
};

// Hemisphere ambient light: faces turned up get the sky colour, faces turned down the ground's.
struct AmbientLight {
    glm::vec3 skyColor{0.62f, 0.72f, 0.86f};
    glm::vec3 groundColor{0.42f, 0.38f, 0.34f};
    float intensity = 0.55f;
};

enum class FogMode {
    Off = 0,
    Linear = 1,       // from start to end distance
    Exponential = 2,  // exp(-density * distance)
};

struct Fog {
    FogMode mode = FogMode::Linear;
    glm::vec3 color{0.78f, 0.84f, 0.90f};
    float start = 80.0f;
    float end = 420.0f;
    float density = 0.006f;
};

struct SkyGradient {
    glm::vec3 zenith{0.30f, 0.52f, 0.82f};
    glm::vec3 horizon{0.78f, 0.84f, 0.90f};
    glm::vec3 ground{0.55f, 0.56f, 0.56f};
    float sunGlow = 0.35f;  // strength of the bright halo around the sun
};

struct Environment {
    SunLight sun;
    AmbientLight ambient;
    Fog fog;
    SkyGradient sky;
};

}  // namespace render
