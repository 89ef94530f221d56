#pragma once
// Procedural low-poly shapes, centred on the origin unless said otherwise. Sizes in metres.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/MeshData.h"

namespace render::shapes {

MeshData Box(const glm::vec3& size);
// A box whose edges are cut at 45 degrees by `bevel` (clamped to half the smallest side).
MeshData BevelledBox(const glm::vec3& size, float bevel);
// Upright (along +Y). Smooth sides share normals around; flat sides give a faceted look.
MeshData Cylinder(float radius, float height, int segments, bool smoothSides = true);
// Flat, facing +Y, spanning X (width) and Z (depth), split into divisions for fog and lighting.
MeshData Plane(float width, float depth, int divisionsX = 1, int divisionsZ = 1);
MeshData Sphere(float radius, int rings, int segments);
// A flat ring lying on the XZ plane with walls of `height` (checkpoint and pickup markers).
MeshData Ring(float innerRadius, float outerRadius, float height, int segments);
// A flat arrow pointing +Z, base at z = -length / 2, `thickness` high (navigation arrow, map icon).
MeshData Arrow(float length, float width, float thickness);
// A wheel turning about X: dark tyre, light rim on both sides.
MeshData Wheel(float radius, float width, int segments,
               const glm::vec4& tyreColor = glm::vec4(0.09f, 0.09f, 0.10f, 1.0f),
               const glm::vec4& rimColor = glm::vec4(0.70f, 0.72f, 0.75f, 1.0f));

}  // namespace render::shapes
