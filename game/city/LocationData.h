#pragma once
// What a location file holds (data/locations/LocationN.json; docs/LOCATION_FORMAT.md describes
// every field) and the loader that reads it. Units are metres, degrees and seconds; world Y is
// up. A heading h faces (sin h, 0, cos h): a rotation of h degrees about +Y turns +Z onto it.

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

struct HeightField {
    glm::vec2 origin{0.0f};       // world x, z of sample (0, 0)
    float cell = 16.0f;           // metres between samples
    int cols = 0;                 // samples along +X
    int rows = 0;                 // samples along +Z
    std::vector<float> heights;   // row-major: heights[row * cols + col]
};

struct GroundData {
    glm::vec2 min{0.0f};          // world x, z
    glm::vec2 max{0.0f};
    std::string kind;             // "grass", "concrete", ...
    std::optional<HeightField> heightField;  // none: flat at y = 0

    // Bilinear height of the ground, clamped to the field; 0 without a field.
    float HeightAt(float x, float z) const;
};

struct AreaData {
    std::string kind;             // "park", "garden", "water", "plaza", "pier", "yard", ...
    std::vector<glm::vec3> outline;
};

struct BarrierData {
    std::string kind;             // "wall", "quay", "guardrail"
    float height = 1.0f;
    std::vector<glm::vec3> points;  // a polyline; closed when the last point repeats the first
};

struct IntersectionData {
    int id = -1;
    glm::vec3 position{0.0f};
    float radius = 0.0f;          // farthest distance at which a road starts
    std::vector<glm::vec3> outline;                 // road surface, star-shaped round position
    std::vector<std::vector<glm::vec3>> corners;    // pavement pieces between neighbouring roads
};

enum class RoadMarking { None = 0, Dashed = 1, Solid = 2, Double = 3, Lanes = 4 };

struct RoadData {
    int id = -1;
    int from = -1;                // intersection ids
    int to = -1;
    std::vector<glm::vec3> points;  // centre line from the edge of `from` to the edge of `to`
    float width = 9.0f;
    int lanes = 2;
    bool oneWay = false;          // traffic runs only from `from` to `to`
    RoadMarking markings = RoadMarking::None;
    float pavement = 0.0f;        // per side
    bool crossings = false;
};

enum class BuildingStyle { Tower = 0, Office, Apartment, House, Shop, Warehouse, Container, FuelStation, Civic, Shed };

struct BuildingData {
    glm::vec3 position{0.0f};     // centre of the footprint at its lowest ground point
    glm::vec2 size{10.0f};        // along local X, along local Z
    float height = 10.0f;
    float rotation = 0.0f;        // heading of local +Z
    BuildingStyle style = BuildingStyle::Office;
    int colour = 0;               // index into LocationData::palette
};

enum class FurnitureKind { Lamp, Tree, Bush, Bench, Bin, Hydrant, Bollard, TrafficLight, Crane };

struct FurnitureData {
    FurnitureKind kind = FurnitureKind::Lamp;
    glm::vec3 position{0.0f};
    float rotation = 0.0f;        // heading the item faces
};

struct NavPointData {
    int id = -1;
    glm::vec3 position{0.0f};     // on a lane centre
    int road = -1;                // road the point lies on
    std::vector<int> links;       // ids of the points directly reachable from this one
};

struct StartPointData {
    glm::vec3 position{0.0f};
    float heading = 0.0f;
    int node = -1;                // the navigation point at this position, -1 when none
};

// Coin, nitro and parking points; parking points carry the heading to park in.
struct PickupPointData {
    glm::vec3 position{0.0f};
    float heading = 0.0f;
    int node = -1;
};

struct FuelZoneData {
    glm::vec3 position{0.0f};     // centre of the box's base
    float heading = 0.0f;
    glm::vec3 size{4.0f, 3.0f, 14.0f};  // across, up, along the heading
};

struct TrafficRouteData {
    int id = -1;
    bool closed = true;           // the last point leads back to the first
    std::vector<glm::vec3> points;  // in driving order, on the kerb lane
};

struct TrafficSpawnData {
    int route = -1;               // index into trafficRoutes
    int point = -1;               // index into that route's points
    glm::vec3 position{0.0f};
};

struct CheckpointData {
    int node = -1;
    glm::vec3 position{0.0f};
    float routeLength = 0.0f;     // shortest road route from the previous checkpoint or the start
    float timeLimit = 0.0f;       // seconds
};

struct CareerMissionData {
    int id = -1;
    std::string titleKey;
    std::string descriptionKey;
    int reward = 0;
    int xp = 0;
    int laps = 1;
    float targetSpeed = 12.0f;    // metres a second the time limits are worked out for
    StartPointData start;
    std::vector<CheckpointData> checkpoints;
};

struct FreeRideData {
    std::string titleKey;
    std::string descriptionKey;
};

struct LocationData {
    int version = 0;
    int location = 0;             // TypeLocationEnum value, 1 to 4
    std::string name;
    std::string nameKey;
    std::string character;
    std::uint64_t seed = 0;
    GroundData ground;
    std::vector<glm::vec3> palette;   // building colours, 0..1
    std::vector<AreaData> areas;
    std::vector<BarrierData> barriers;
    std::vector<IntersectionData> intersections;
    std::vector<RoadData> roads;
    std::vector<BuildingData> buildings;
    std::vector<FurnitureData> furniture;
    std::vector<NavPointData> navPoints;
    std::vector<StartPointData> startPoints;
    std::vector<PickupPointData> coinPoints;
    std::vector<PickupPointData> parkingPoints;
    std::vector<PickupPointData> nitroPoints;
    std::vector<FuelZoneData> fuelZones;
    std::vector<TrafficRouteData> trafficRoutes;
    std::vector<TrafficSpawnData> trafficSpawnPoints;
    FreeRideData freeRide;
    float startAllowance = 5.0f;  // seconds added to every checkpoint's time limit
    std::vector<CareerMissionData> missions;
    std::unordered_map<int, int> navIndexById;  // navigation point id -> index in navPoints

    const NavPointData* FindNavPoint(int id) const;  // none when no point has the id
};

// The time limit rule of every checkpoint: ceil(routeLength / targetSpeed + startAllowance).
float CheckpointTimeLimit(float routeLength, float targetSpeed, float startAllowance);

// Reads a location file. A file that cannot be read or is not a JSON object gives nothing;
// otherwise every problem (missing or unknown field, link to a missing point, no fuel zone...)
// is logged once as a warning naming the file and the item, added to `problems` when given,
// and the location keeps everything that is valid.
std::optional<LocationData> LoadLocationFile(const std::string& path, std::vector<std::string>* problems = nullptr);
// The same for text already in memory; `sourceName` names it in the messages.
std::optional<LocationData> ParseLocation(std::string_view text, std::string_view sourceName,
                                          std::vector<std::string>* problems = nullptr);

}  // namespace game
