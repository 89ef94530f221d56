#pragma once
// Street furniture and trees as shared low-poly meshes in metres: the base at the origin,
// the side that faces the street toward +Z. Vertex colours carry the look; an instance's
// colour tints it (trees come in many greens). Some cities have their own lamps and trees.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/city/LocationData.h"
#include "platform/render/MeshData.h"

namespace game::cityfurniture {

// How one item is drawn: which of its kind's meshes, how big, in which tint, turned how far.
struct Placement {
    int variant = 0;
    float scale = 1.0f;
    float heading = 0.0f;  // degrees about +Y
    glm::vec4 tint{1.0f};
};

// A solid part for a box collider, in the item's frame before its scale.
struct SolidPart {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

int VariantCount(FurnitureKind kind, const std::string& character);
std::string MeshName(FurnitureKind kind, int variant, const std::string& character);
render::MeshData MakeMesh(FurnitureKind kind, int variant, const std::string& character);
Placement Place(const FurnitureData& item, const std::string& character);
// Empty for things small enough to drive through (benches, bins, hydrants, bushes).
std::vector<SolidPart> Solids(FurnitureKind kind, int variant, const std::string& character);
const char* KindName(FurnitureKind kind);

}  // namespace game::cityfurniture
