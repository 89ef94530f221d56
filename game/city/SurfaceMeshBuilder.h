#pragma once
// The ground of a city cut into square chunks: open ground (with the hill town's terrain),
// coloured areas, roads with their markings, junctions, pavements with kerbs, zebra crossings,
// barriers and the fuel-station canopies. Each chunk is one mesh with vertex colours, plus the
// drivable part of it (ground, roads, junctions, pavements and kerbs) as collider triangles.
// Barriers and canopy pillars come out as solid boxes for colliders of their own.
//
// Heights: a road lies exactly at the city's ground height (the y of every road point and
// pickup); everything else is layered round it so that nothing fights for the same depth.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/city/CityMeshTools.h"
#include "platform/render/MeshData.h"

namespace game {

struct LocationData;

namespace citysurface {

inline constexpr float kGroundDrop = 0.10f;    // open ground below the roads
inline constexpr float kMarkingLift = 0.025f;  // paint on the road
inline constexpr float kKerbHeight = 0.12f;    // pavement top above the road: a car rolls over it
inline constexpr float kKerbStone = 0.25f;     // width of the kerb stones along the road edge

struct SurfaceChunk {
    int col = 0;  // place in the chunk grid
    int row = 0;
    glm::vec2 min{0.0f};  // the chunk's square on the ground
    glm::vec2 max{0.0f};
    render::MeshData visual;
    std::vector<glm::vec3> colliderVertices;
    std::vector<std::uint32_t> colliderIndices;
};

// A solid piece of a barrier (or a canopy pillar) for a box collider: centre, rotation and
// full size in its own frame.
struct SolidBox {
    std::string name;
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 size{1.0f};
};

struct SurfaceOptions {
    float chunkSize = 256.0f;
    float outskirts = 400.0f;  // ground drawn beyond the boundary wall, so the town is not an island
};

struct SurfaceBuild {
    citymesh::ChunkGrid grid;          // the squares the chunks come from
    std::vector<SurfaceChunk> chunks;  // only chunks with something in them
    std::vector<SolidBox> solids;
    std::vector<std::string> problems;  // items left out, one line each
};

// The city must already be in our world's axes (see MirrorLocationX in LocationSceneBuilder.h).
SurfaceBuild BuildSurface(const LocationData& city, const citymesh::CityLook& look, const SurfaceOptions& options);

}  // namespace citysurface
}  // namespace game
