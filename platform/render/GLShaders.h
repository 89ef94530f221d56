/*
 * Three pairs of GLSL sources: one for lit objects, one for the sky and one for the overlay. The
 * lit pair computes light per vertex and leaves only fog and the final square root to the fragment
 * stage. The sky pair needs no vertex attributes, and the overlay pair places vertices given in
 * pixels. In each pair the vertex outputs must match the fragment inputs by name and type.
 */
#pragma once
// Shader sources of the OpenGL renderer. Colours arrive as display values and are lit in
// linear light (squared), then written back with a square root: close to sRGB and cheap.

namespace render::detail {

// The instance transform arrives as three rows, the fourth being implicitly 0, 0, 0, 1. A scale of
// 2 along x turns a normal's x of 1 into 2 / 4 = 0.5, as an inverse transpose would; the 1e-12
// floor prevents division by zero. uWrap carries light past the edge: at 0.5, diffuse reaches zero
// at a dot of -0.5. An iEmission.w of 1 drops the lighting and leaves the plain colour.
inline constexpr const char* LitVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uWrap;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vColor;
out float vAlpha;
out vec3 vWorld;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    // Normals of a rotated and scaled object: each axis divided by its squared scale.
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 n = c0 * (aNormal.x / max(dot(c0, c0), 1e-12)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-12)) +
             c2 * (aNormal.z / max(dot(c2, c2), 1e-12));
    n = normalize(n);
    vec4 albedo = aColor * iColor;
    vec3 base = albedo.rgb * albedo.rgb;
    float diffuse = max((dot(n, uToSun) + uWrap) / (1.0 + uWrap), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 lit = base * (ambient + uSunColor * diffuse);
    vColor = mix(lit, base, iEmission.w) + iEmission.rgb * iEmission.rgb;
    vAlpha = albedo.a;
    vWorld = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Mode 1 is linear fog: from 100 to 300, a distance of 200 keeps half the colour. Other non-zero
// modes decay exponentially by uFogParams.z. With uAdditive at 1 the fog colour becomes black, so
// distant glows add nothing instead of adding fog.
inline constexpr const char* LitFragmentShader = R"(#version 330 core
in vec3 vColor;
in float vAlpha;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
uniform float uAdditive;
out vec4 fragColor;
void main() {
    vec3 color = vColor;
    if (uFogMode != 0) {
        float d = distance(vWorld, uCameraPosition);
        float keep = uFogMode == 1 ? clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0)
                                   : exp(-uFogParams.z * d);
        color = mix(uFogColor * (1.0 - uAdditive), color, keep);
    }
    fragColor = vec4(sqrt(max(color, vec3(0.0))), vAlpha);
}
)";

// Vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole
// screen. Depth lands at the far plane, so a strict less-than test against a buffer cleared to 1
// would reject it.
inline constexpr const char* SkyVertexShader = R"(#version 330 core
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vDirection = uForward + p.x * uRight + p.y * uUp;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root makes the gradient steepest at the horizon: d.y of 0.25 is already halfway to
// the zenith. Below it, the ground colour is complete at d.y = -1/6. The disc's edge softens
// between about 1.4 and 2 degrees from the sun; uSunGlow scales only the halo.
inline constexpr const char* SkyFragmentShader = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uSunGlow;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    vec3 color = d.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(d.y)) : mix(uHorizon, uGround, min(-d.y * 6.0, 1.0));
    float s = max(dot(d, uToSun), 0.0);
    float s2 = s * s;
    float s8 = s2 * s2 * s2 * s2;
    float halo = s8 * s8 * 0.5 + s8 * 0.2;
    float disc = smoothstep(0.9994, 0.9997, s);
    color += uSunColor * (halo * uSunGlow + disc);
    fragColor = vec4(min(color, vec3(1.0)), 1.0);
}
)";

// Pixels count from the top left with y down, hence the flipped y: at a width of 800, x = 400 maps
// to 0, and y = 0 maps to the top edge, 1.
inline constexpr const char* OverlayVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* OverlayFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace render::detail
