#pragma once
// Turns a loaded city (LocationData) into the objects of its location scene:
//
//   "City <n> <name>"          the root, returned as LocationSceneObjects::root
//     "World"                  everything static, drawn instanced and culled by cell:
//       "Ground <col>,<row>"   one per chunk: ground, areas, roads, markings, junctions,
//                              pavements, barriers; a MeshCollider of the drivable part
//       "Buildings"            one object per building (body, trim, box collider)
//       "Furniture"            lamps, trees, benches, ... (box colliders on the big ones), drawn
//                              on the render layer CityLayers::RenderDetail only
//       "Barriers"             box colliders along walls, quays, guard rails, canopy pillars
//       "Boundary"             four unseen walls a little beyond the outermost roads: the
//                              city ends there (object layer 0, so the chase camera and the
//                              spawn probes do not see them; cars do)
//     "StartPoints", "CoinPoints", "ParkingPoints", "NitroPoints", "FuelZones"
//                              one child per point: its position, turned to its heading
//     "NavPoints"              NavPoint objects "NavPoint <id>" with their links
//     "TrafficRoutes"          "Route <id>", its points as ordered children "Point <k>"
//     "TrafficSpawnPoints"     "Spawn <route>.<point>", facing along the route
//     "Missions"               "Mission <id>" with "Start" and "Checkpoint <k>" children
//
// Every point object faces along its lane (the heading in the file, or toward the next
// navigation point); its y is the road surface there.
//
// The city files are laid out for a right-handed world, with right-hand traffic. Our world is
// left-handed (+X right, +Z forward), so the builder mirrors the city across X first: traffic
// then keeps to the right on screen as well. Every position handed out here is mirrored; code
// that reads a LocationData itself must call MirrorLocationX on it to meet the scene.
//
// Items that make no sense (a road with one point, a polygon without area, a building without
// size, a spawn point on a missing route) are left out, each reported once as a warning and
// listed in the report; the rest of the city is built.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/city/LocationData.h"
#include "game/core/Engine.h"
#include "platform/render/Environment.h"

namespace game {

class NavPoint;

struct LocationBuildOptions {
    bool visuals = true;         // meshes and static renderers; needs a current RenderSystem
    bool colliders = true;       // needs a current PhysicsSystem
    bool navPoints = true;       // NavPoint objects with their links
    bool mirrorX = true;         // see above; off only for data that is already in our axes
    bool setEnvironment = true;  // hand the city's sun, fog and sky to the renderer
    float chunkSize = 256.0f;    // metres per ground chunk (one mesh, one collider each)
    float outskirts = 400.0f;    // ground drawn beyond the boundary wall
    float boundaryMargin = 25.0f;  // open ground between the outermost road edge and the unseen walls
};

struct LocationBuildReport {
    int objects = 0;                 // scene objects made
    int staticRenderers = 0;         // mesh renderers registered as static instances
    int colliders = 0;
    int chunkMeshes = 0;             // ground chunks (each its own mesh)
    int sharedMeshes = 0;            // building and furniture meshes drawn instanced
    std::size_t chunkVertices = 0;
    std::size_t chunkTriangles = 0;
    std::size_t colliderTriangles = 0;  // in the ground colliders
    std::vector<std::string> problems;  // items left out, one line each
};

struct TrafficSpawnObject {
    Ref<GameObject> object;
    int route = -1;  // index into LocationSceneObjects::routes
    int point = -1;  // index of the route point it stands on; a car placed here drives to point + 1
};

struct MissionObjects {
    int id = -1;
    Ref<GameObject> root;                       // "Mission <id>"
    Ref<GameObject> start;                      // the car's start, facing along its lane
    std::vector<Ref<GameObject>> checkpoints;   // in order
    std::vector<float> timeLimits;              // seconds, one per checkpoint
};

struct LocationSceneObjects {
    Ref<GameObject> root;
    Ref<GameObject> world;
    Ref<GameObject> boundary;  // the unseen walls, one child per side; none without roads or colliders
    // Where their inside faces stand (x, z).
    glm::vec2 boundaryMin{0.0f};
    glm::vec2 boundaryMax{0.0f};
    Ref<GameObject> startPoints;
    Ref<GameObject> coinPoints;
    Ref<GameObject> parkingPoints;
    Ref<GameObject> nitroPoints;
    Ref<GameObject> fuelZones;
    Ref<GameObject> navPointsRoot;
    Ref<GameObject> trafficRoutes;
    Ref<GameObject> trafficSpawnPoints;
    Ref<GameObject> missionsRoot;

    std::vector<Ref<GameObject>> starts;
    std::vector<Ref<GameObject>> coins;
    std::vector<Ref<GameObject>> parkings;
    std::vector<Ref<GameObject>> nitros;
    std::vector<Ref<GameObject>> fuelZoneObjects;
    std::vector<glm::vec3> fuelZoneSizes;      // across, up, along: the trigger box of each zone
    std::vector<Ref<NavPoint>> navPoints;      // in the file's order
    std::vector<Ref<GameObject>> routes;       // one per traffic route; points are its children
    std::vector<TrafficSpawnObject> trafficSpawns;
    std::vector<MissionObjects> missions;      // career missions in career order

    render::Environment environment;           // the city's sun, fog and sky
    LocationBuildReport report;
};

// Mirrors a city across X: x becomes -x everywhere, headings and rotations change sign, and
// the height field is flipped to match.
void MirrorLocationX(LocationData& city);

// Sun, fog and sky for a city, by its character.
render::Environment EnvironmentFor(const LocationData& city);

// Builds the city into `scene` (objects appear active once everything is in place).
LocationSceneObjects BuildLocationScene(const LocationData& city, engine::Scene& scene,
                                        const LocationBuildOptions& options = {});

// Loads a location file and builds it; none (with the loader's message) when it cannot be read.
std::optional<LocationSceneObjects> BuildLocationSceneFromFile(const std::string& path, engine::Scene& scene,
                                                               const LocationBuildOptions& options = {});

}  // namespace game
