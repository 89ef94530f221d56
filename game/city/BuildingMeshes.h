#pragma once
// Low-poly buildings in the ten styles of a location file, as shared meshes drawn instanced.
//
// Every mesh is made in a unit box: the footprint is [-0.5, 0.5] on X and Z and the height
// runs from 0 to 1. An instance is scaled by (size.x, height + kSink, size.z) and stands kSink
// below its base point, so that it reaches into the ground on slopes and never floats. Window
// rows are counted per mesh, so tall buildings come in a few variants by their number of
// floors, picked by KeyFor.
//
// A building has a body that takes the city palette colour (white parts take the paint, dark
// parts keep their shade), and may have a trim (roofs, awnings, domes, brand bands) drawn with
// a colour of its own.

#include <string>

#include <glm/glm.hpp>

#include "game/city/LocationData.h"
#include "platform/render/MeshData.h"

namespace game::citybuildings {

inline constexpr float kSink = 0.5f;

struct BuildingMeshKey {
    BuildingStyle style = BuildingStyle::Office;
    int floors = 1;        // rows of windows (or containers in a stack)
    int variant = 0;       // style-specific form: roof kind, long axis, old town
    std::string character; // the city's character, for the styles that differ by city

    std::string Name() const;  // unique per mesh, for the renderer's mesh cache
};

struct BuildingMeshes {
    render::MeshData body;
    render::MeshData trim;  // empty for buildings without one
};

// The mesh a building is drawn with.
BuildingMeshKey KeyFor(const BuildingData& building, const std::string& character);
BuildingMeshes MakeBuildingMeshes(const BuildingMeshKey& key);
// Whether the building's meshes include a trim.
bool HasTrim(const BuildingMeshKey& key);
// The colour of a building's trim, chosen per building so that streets are not uniform.
glm::vec4 TrimColour(const BuildingData& building, const std::string& character, const glm::vec4& brand);

}  // namespace game::citybuildings
