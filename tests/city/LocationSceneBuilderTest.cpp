// The city scene: every committed city becomes the objects the game looks up, each point on a
// drivable road surface, traffic on the right in our left-handed world; bad items are reported
// and left out; the city's own meshes go with its scene.

#include "game/city/LocationSceneBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>

#include "game/city/CityLayers.h"
#include "game/city/CityMeshTools.h"
#include "game/navigation/NavPoint.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderSystem.h"

namespace {

using game::LocationData;
using game::LocationSceneObjects;

// A headless engine with a physics system and the null renderer, and one scene to build into.
class CityScene {
public:
    // The log capture comes first so that warnings from the set-up count too. The engine must
    // stand before the physics and render systems, which are both built on a reference to it.
    CityScene() {
        engine::Log::SetConsoleEnabled(false);
        _log = std::make_unique<engine::ScopedLogCapture>();
        _engine = std::make_unique<engine::Engine>();
        _physics = std::make_unique<physics::PhysicsSystem>(*_engine);
        _render = std::make_unique<render::RenderSystem>(*_engine, std::make_unique<render::NullRenderer>());
        Load("City");
    }
    // Scenes go first, while the physics and render systems their objects use still exist; then
    // those systems, and last the engine they refer to. The log capture was declared first, so it
    // outlives all of them.
    ~CityScene() {
        _engine->Scenes().UnloadAll();
        _render.reset();
        _physics.reset();
        _engine.reset();
    }

    // Makes the named scene active before returning. A name is registered only the first time, so
    // a test may load it again, and ProcessLoads carries the load out here instead of leaving it
    // to a frame.
    engine::Scene& Load(const std::string& name) {
        if (!_engine->Scenes().HasScene(name)) _engine->Scenes().RegisterScene(name, nullptr);
        _engine->Scenes().LoadScene(name);
        _engine->Scenes().ProcessLoads();
        return *_engine->Scenes().ActiveScene();
    }
    engine::Scene& Scene() { return *_engine->Scenes().ActiveScene(); }
    physics::PhysicsSystem& Physics() { return *_physics; }
    render::IRenderer& Renderer() { return _render->Renderer(); }
    // Counts from the start of the fixture, not from the latest build, so a test that builds twice
    // would see both.
    int Warnings(std::string_view fragment) const { return _log->CountContaining(fragment); }

private:
    std::unique_ptr<engine::ScopedLogCapture> _log;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<physics::PhysicsSystem> _physics;
    std::unique_ptr<render::RenderSystem> _render;
};

// The build supplies the data folder as a macro, so the tests read the source tree's cities from
// any working directory. City 2 gives a path ending in /locations/Location2.json.
std::string LocationPath(int location) {
    return std::string(ZARVIC_SOURCE_DATA_DIR) + "/locations/Location" + std::to_string(location) + ".json";
}

// The height of the drivable surface under a point, or NaN when a ray down finds none.
float SurfaceBelow(physics::PhysicsSystem& physics, const glm::vec3& p) {
    physics::RaycastHitInfo hit;
    // Starts 1.5 above the point and runs 3 down, so it finds a surface up to 1.5 above or below.
    // The mask keeps it to ground layers, so a building or a car in the way is not taken for the
    // road.
    if (!physics.Raycast(p + glm::vec3(0.0f, 1.5f, 0.0f), {0.0f, -1.0f, 0.0f}, 3.0f, hit, game::CityLayers::GroundMask)) {
        // NaN makes every ordinary comparison false, so a caller that compares by hand must test
        // for it first. EXPECT_NEAR fails on it, as wanted.
        return std::numeric_limits<float>::quiet_NaN();
    }
    return hit.point.y;
}

// The parameter is the city's number in its file name.
class CommittedCity : public testing::TestWithParam<int> {};

// Builds the city once, then checks four things about that build: the object counts, the height of
// each point, its distance from the outer walls, and the side of the road its navigation chain
// keeps to.
TEST_P(CommittedCity, BuildsEveryPointOnTheRoadWithTrafficOnTheRight) {
    CityScene scene;
    std::optional<LocationData> data = game::LoadLocationFile(LocationPath(GetParam()));
    ASSERT_TRUE(data.has_value());
    const LocationSceneObjects city = game::BuildLocationScene(*data, scene.Scene());
    EXPECT_TRUE(city.report.problems.empty()) << city.report.problems.front();

    // What the game looks up: the counts every generated city has, and one object per item.
    ASSERT_TRUE(city.root);
    // Gives -1 when the group is missing, so a failure tells that apart from a group that exists
    // but is empty, which gives 0.
    const auto named = [&](const char* name) {
        const engine::Transform* t = city.root->GetTransform().Find(name);
        return t ? t->ChildCount() : -1;
    };
    EXPECT_EQ(named("StartPoints"), 8);
    EXPECT_EQ(named("CoinPoints"), 48);
    EXPECT_EQ(named("ParkingPoints"), 12);
    EXPECT_EQ(named("NitroPoints"), 12);
    EXPECT_EQ(named("FuelZones"), 3);
    EXPECT_EQ(named("Missions"), 6);
    // These sizes differ from city to city, so they are compared with the data read rather than
    // with fixed numbers.
    EXPECT_EQ(named("NavPoints"), static_cast<int>(data->navPoints.size()));
    EXPECT_EQ(named("TrafficRoutes"), static_cast<int>(data->trafficRoutes.size()));
    EXPECT_EQ(named("TrafficSpawnPoints"), static_cast<int>(data->trafficSpawnPoints.size()));
    // Asserted, not just expected: the loop below uses one index for both lists. The same holds
    // for the nav points further on.
    ASSERT_EQ(city.missions.size(), data->missions.size());
    for (std::size_t m = 0; m < city.missions.size(); ++m) {
        EXPECT_EQ(city.missions[m].checkpoints.size(), data->missions[m].checkpoints.size());
    }
    ASSERT_EQ(city.navPoints.size(), data->navPoints.size());
    for (std::size_t i = 0; i < city.navPoints.size(); ++i) {
        // One object link for each id in the data; a link that could not be resolved would show
        // here as a shorter list.
        ASSERT_EQ(city.navPoints[i]->navLinks.size(), data->navPoints[i].links.size()) << "nav point " << i;
    }

    // Every point stands on the road surface: a ray down meets the ground collider at its
    // height (open ground lies 0.10 lower, pavements 0.12 higher).
    std::vector<std::pair<std::string, engine::Transform*>> points;
    // Stores plain pointers to transforms owned by the scene, so the scene must stay loaded until
    // the last loop over points is done. The label only serves the failure text.
    const auto collect = [&](const std::string& what, const std::vector<engine::Ref<engine::GameObject>>& list) {
        for (const auto& p : list) points.emplace_back(what, &p->GetTransform());
    };
    collect("start", city.starts);
    collect("coin", city.coins);
    collect("parking", city.parkings);
    collect("nitro", city.nitros);
    collect("fuel zone", city.fuelZoneObjects);
    for (const auto& m : city.missions) {
        points.emplace_back("mission start", &m.start->GetTransform());
        collect("checkpoint", m.checkpoints);
    }
    for (const auto& n : city.navPoints) points.emplace_back("nav point", &n->GetTransform());
    // Route points on turns are steering targets that may cut a kerb corner; the spawn points
    // are the route points where a car is put down.
    for (const auto& s : city.trafficSpawns) points.emplace_back("spawn point", &s.object->GetTransform());
    int off = 0;
    for (const auto& [what, t] : points) {
        const glm::vec3 p = t->Position();
        const float surface = SurfaceBelow(scene.Physics(), p);
        // The 0.06 allowed is less than both steps away from the road. A point at height 0 over
        // open ground finds -0.10, a difference of 0.10, and fails. NaN is asked for first,
        // because NaN > 0.06 is false and a miss would pass.
        if (std::isnan(surface) || std::fabs(surface - p.y) > 0.06f) {
            // The counter rises for every bad point, but only the first five are described, so one
            // wrong layout does not flood the output.
            if (++off <= 5) ADD_FAILURE() << what << " " << t->GetGameObject().Name() << " at (" << p.x << ", " << p.y
                                          << ", " << p.z << ") has the surface at " << surface;
        }
    }
    EXPECT_EQ(off, 0) << "of " << points.size() << " points";

    // All of them can be reached: the unseen walls at the city's end stand beyond every one.
    ASSERT_TRUE(city.boundary);
    int outside = 0;
    for (const auto& [what, t] : points) {
        // Flat drops the height and leaves x and z, the same two axes as the boundary's corners.
        const glm::vec2 p = game::citymesh::Flat(t->Position());
        // Both axes must lie inside, with 5 to spare on each side. Were the boundary to start at x
        // = -100, a point at -96 would fail and one at -94 pass.
        if (glm::all(glm::greaterThan(p, city.boundaryMin + glm::vec2(5.0f))) &&
            glm::all(glm::lessThan(p, city.boundaryMax - glm::vec2(5.0f)))) {
            continue;
        }
        if (++outside <= 5) ADD_FAILURE() << what << " " << t->GetGameObject().Name() << " is by or beyond the city's end";
    }
    EXPECT_EQ(outside, 0);

    // Two-way roads carry their navigation chains on the right of travel, in our axes: facing +Z,
    // right is +X.
    LocationData mirrored = *data;
    // The builder mirrors x while the data read keeps the file's axes. This copy is mirrored as
    // well, so that road lines and scene positions can be compared. Without it every side would
    // come out reversed.
    game::MirrorLocationX(mirrored);
    std::unordered_map<int, const game::RoadData*> roads;
    // Points into mirrored.roads, so that list must not change while the map is in use.
    for (const game::RoadData& r : mirrored.roads) roads[r.id] = &r;
    int checked = 0, wrongSide = 0;
    for (std::size_t i = 0; i < city.navPoints.size(); ++i) {
        const game::NavPointData& d = data->navPoints[i];
        const auto road = roads.find(d.road);
        // Left out are points on no known road, points on one-way roads, where there is no
        // oncoming side to keep clear of, and points without a link, which have no direction of
        // travel.
        if (road == roads.end() || road->second->oneWay || city.navPoints[i]->navLinks.empty()) continue;
        const glm::vec2 p = game::citymesh::Flat(city.navPoints[i]->GetTransform().Position());
        // The first link gives the direction of travel.
        const glm::vec2 next = game::citymesh::Flat(city.navPoints[i]->navLinks.front()->GetTransform().Position());
        const std::vector<glm::vec3>& line = road->second->points;
        float best = std::numeric_limits<float>::max(), side = 0.0f;
        for (std::size_t k = 0; k + 1 < line.size(); ++k) {
            const glm::vec2 a = game::citymesh::Flat(line[k]), b = game::citymesh::Flat(line[k + 1]);
            // How far along the segment the point projects: 0 at a, 1 at b. The small floor keeps
            // a segment of zero length from dividing by zero.
            const float t = glm::dot(p - a, b - a) / std::max(glm::dot(b - a, b - a), 1e-6f);
            if (t <= 0.0f || t >= 1.0f) continue;  // round a dead end's bulb, or past the road's ends
            const glm::vec2 q = a + (b - a) * t;
            if (glm::distance(p, q) < best) {
                best = glm::distance(p, q);
                // The offset from the centre line, measured to the right of travel. Heading +Z on
                // a line at x = 0, a point at x = 2.5 gives 2.5; at x = -2.5 it gives -2.5 and is
                // on the wrong side. Only the nearest segment's value is kept.
                side = glm::dot(p - q, game::citymesh::RightOf(glm::normalize(next - p)));
            }
        }
        // Also catches a point that projected onto no segment, since best then still holds the
        // largest float.
        if (best > road->second->width) continue;
        ++checked;
        // wrongSide rises only when the first test is true, as && stops early. A point exactly on
        // the centre line counts as wrong too.
        if (side <= 0.0f && ++wrongSide <= 5) {
            ADD_FAILURE() << "nav point " << d.id << " on road " << d.road << " is " << side << " m right of its lane's centre";
        }
    }
    // Guards the skips above: if they threw out nearly everything, no wrong side could be found
    // and the check would mean nothing.
    EXPECT_GT(checked, 100);
    EXPECT_EQ(wrongSide, 0) << "of " << checked;
}

INSTANTIATE_TEST_SUITE_P(Cities, CommittedCity, testing::Values(1, 2, 3, 4),
                         [](const testing::TestParamInfo<int>& info) { return "Location" + std::to_string(info.param); });

// A small town: one two-way street between two junctions, a house, a lamp, the points.
LocationData SmallTown() {
    // Positions here are in the data's axes, before the builder mirrors x: the house at x = 20
    // ends up at -20.
    LocationData c;
    c.version = 1;
    c.location = 9;
    c.name = "Test Town";
    c.character = "suburb";
    c.ground.min = {-100.0f, -100.0f};
    c.ground.max = {100.0f, 100.0f};
    c.ground.kind = "grass";
    c.palette = {{0.8f, 0.7f, 0.6f}};
    for (const float z : {-50.0f, 50.0f}) {
        game::IntersectionData x;
        // The ids follow the list's size, 0 for z = -50 and 1 for z = 50, and the road's from and
        // to rely on that.
        x.id = static_cast<int>(c.intersections.size());
        x.position = {0.0f, 0.0f, z};
        x.radius = 6.0f;
        // Each outline reaches 6 either way in z, so the junctions end at -44 and 44, just where
        // the road's line starts and stops.
        x.outline = {{-5, 0, z - 6}, {5, 0, z - 6}, {5, 0, z + 6}, {-5, 0, z + 6}};
        c.intersections.push_back(x);
    }
    game::RoadData road;
    road.id = 0;
    road.from = 0;
    road.to = 1;
    road.points = {{0, 0, -44}, {0, 0, 44}};
    road.width = 10.0f;
    road.markings = game::RoadMarking::Dashed;
    road.pavement = 3.0f;
    road.crossings = true;
    c.roads.push_back(road);
    game::BuildingData house;
    house.position = {20, 0, 0};
    house.size = {10, 8};
    house.height = 7.0f;
    house.style = game::BuildingStyle::House;
    c.buildings.push_back(house);
    c.furniture.push_back({game::FurnitureKind::Lamp, {9, 0, 0}, 270.0f});
    c.areas.push_back({"garden", {{12, 0, -8}, {30, 0, -8}, {30, 0, 8}, {12, 0, 8}}});
    c.barriers.push_back({"wall", 1.5f, {{-100, 0, -100}, {100, 0, -100}}});
    // The two points link to each other, so each link has a target.
    c.navPoints = {{0, {-2.5f, 0, -40}, 0, {1}}, {1, {-2.5f, 0, 40}, 0, {0}}};
    // Maps an id to its place in navPoints. It is written by hand here, so a point added above
    // needs an entry too.
    c.navIndexById = {{0, 0}, {1, 1}};
    c.startPoints.push_back({{-2.5f, 0, -30}, 0.0f, 0});
    c.coinPoints.push_back({{-2.5f, 0, 0}, 0.0f, 0});
    c.fuelZones.push_back({{-2.5f, 0, 20}, 0.0f, {4, 3, 14}});
    c.trafficRoutes.push_back({0, true, {{-2.5f, 0, -40}, {-2.5f, 0, 40}, {2.5f, 0, 40}, {2.5f, 0, -40}}});
    // Repeats the position of point 1 on route 0; change the two together.
    c.trafficSpawnPoints.push_back({0, 1, {-2.5f, 0, 40}});
    game::CareerMissionData mission;
    mission.id = 0;
    mission.start = {{-2.5f, 0, -30}, 0.0f, 0};
    // The position is that of nav point 1, and 70 is the straight run from the start, from z = -30
    // to z = 40.
    mission.checkpoints.push_back({1, {-2.5f, 0, 40}, 70.0f, 12.0f});
    c.missions.push_back(mission);
    return c;
}

// Proves the town has no faults of its own, which the bad-item cases need when they expect exactly
// one.
TEST(CitySceneBuilder, SmallTownBuildsCleanly) {
    CityScene scene;
    const LocationSceneObjects town = game::BuildLocationScene(SmallTown(), scene.Scene());
    EXPECT_TRUE(town.report.problems.empty());
    EXPECT_EQ(scene.Warnings("Location scene:"), 0);
    EXPECT_EQ(town.starts.size(), 1u);
    EXPECT_EQ(town.trafficSpawns.size(), 1u);
    ASSERT_EQ(town.missions.size(), 1u);
    EXPECT_EQ(town.missions[0].checkpoints.size(), 1u);
    EXPECT_GT(town.report.chunkMeshes, 0);
    EXPECT_GT(town.report.colliderTriangles, 0u);
    // Mirrored into our axes, the house stands at -X of the street and blocks a ray toward it.
    physics::RaycastHitInfo hit;
    // At z = 2 the ray is within the house, 8 deep about z = 0, and clear of the lamp's centre at
    // z = 0. Its height of 2 is below the roof at 7.
    ASSERT_TRUE(scene.Physics().Raycast({0, 2, 2}, {-1, 0, 0}, 40.0f, hit, game::CityLayers::SolidMask));
    EXPECT_EQ(hit.gameObject->Name(), "Building 0");
    // The house's centre is at -20 and it is 10 wide, so the face turned to the street is at -20 +
    // 5 = -15.
    EXPECT_NEAR(hit.point.x, -15.0f, 0.01f);
    EXPECT_NEAR(SurfaceBelow(scene.Physics(), town.starts[0]->GetTransform().Position()), 0.0f, 1e-3f);
}

// A plain function pointer is enough for spoil, because the lambdas in the table capture nothing.
struct BadItem {
    const char* name;
    void (*spoil)(LocationData&);
    const char* reported;  // a fragment of the one problem it gives
};

// gtest finds this through the type's namespace, so it must stay beside BadItem. Failures then
// show the case's name instead of raw bytes.
void PrintTo(const BadItem& item, std::ostream* os) { *os << item.name; }

class BadCityItem : public testing::TestWithParam<BadItem> {};

// The fault is appended to a town that is otherwise whole, so every count below is the clean
// town's count.
TEST_P(BadCityItem, IsReportedOnceAndTheRestIsBuilt) {
    CityScene scene;
    LocationData town = SmallTown();
    GetParam().spoil(town);
    const LocationSceneObjects built = game::BuildLocationScene(town, scene.Scene());
    ASSERT_EQ(built.report.problems.size(), 1u);
    EXPECT_NE(built.report.problems[0].find(GetParam().reported), std::string::npos) << built.report.problems[0];
    // The town's name is part of the warning, and the single count shows the problem was not
    // logged again at a later step.
    EXPECT_EQ(scene.Warnings("Location scene: Test Town: "), 1);
    // The good part of the town is all there.
    EXPECT_EQ(built.coins.size(), 1u);
    EXPECT_EQ(built.navPoints.size(), 2u);
    // StartNowhere adds a second start point and SpawnOnAMissingRoute a second spawn point, so a
    // count of 1 here and below means just the bad one was left out.
    EXPECT_EQ(built.starts.size(), 1u);
    EXPECT_EQ(built.routes.size(), 1u);
    EXPECT_EQ(built.trafficSpawns.size(), 1u);
    // The road is centred on x = 0, so this spot lies on it with or without the mirroring.
    EXPECT_NEAR(SurfaceBelow(scene.Physics(), {-2.5f, 0.0f, 0.0f}), 0.0f, 1e-3f);
}

// At namespace scope so that a lambda can use it without a capture and still convert to a function
// pointer.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Roads are reported by id, hence "road 5" for the second road in the list. Buildings, areas,
// furniture and the points go by place in their list: the town has one of each at 0, so the added
// one is 1.
INSTANTIATE_TEST_SUITE_P(
    Items, BadCityItem,
    testing::Values(
        BadItem{"RoadOfOnePoint", [](LocationData& c) { c.roads.push_back({5, 0, 1, {{0, 0, 0}}}); }, "road 5"},
        BadItem{"RoadWithoutWidth",
                [](LocationData& c) {
                    // A copy of the good road with a new id, so the zero width is its only fault
                    // and the report can be told from road 0.
                    game::RoadData r = c.roads[0];
                    r.id = 6;
                    r.width = 0.0f;
                    c.roads.push_back(r);
                },
                "road 6"},
        BadItem{"AreaWithoutArea", [](LocationData& c) { c.areas.push_back({"park", {{0, 0, 0}, {10, 0, 0}}}); }, "area 1"},
        BadItem{"BuildingWithoutSize",
                [](LocationData& c) {
                    game::BuildingData b = c.buildings[0];
                    b.size = {0.0f, 0.0f};
                    c.buildings.push_back(b);
                },
                "building 1"},
        BadItem{"FurnitureNowhere",
                [](LocationData& c) { c.furniture.push_back({game::FurnitureKind::Tree, {kNaN, 0, 0}, 0.0f}); },
                "furniture 1"},
        BadItem{"BarrierOfOnePoint", [](LocationData& c) { c.barriers.push_back({"wall", 1.5f, {{0, 0, 0}}}); },
                "barrier 1"},
        BadItem{"JunctionWithoutSurface",
                [](LocationData& c) { c.intersections.push_back({2, {60, 0, 0}, 5.0f, {{60, 0, 0}, {61, 0, 0}}, {}}); },
                "intersection 2"},
        BadItem{"SpawnOnAMissingRoute", [](LocationData& c) { c.trafficSpawnPoints.push_back({7, 0, {0, 0, 0}}); },
                "traffic spawn point 1"},
        BadItem{"StartNowhere", [](LocationData& c) { c.startPoints.push_back({{0, kNaN, 0}, 0.0f, -1}); },
                "start point 1"}),
    [](const testing::TestParamInfo<BadItem>& info) { return std::string(info.param.name); });

// Ground meshes belong to one city, while building and furniture meshes are shared by all. Their
// ids are collected first, as the objects that hold them are gone once another scene loads.
TEST(CitySceneBuilder, ChunkMeshesGoWithTheirScene) {
    CityScene scene;
    const LocationSceneObjects town = game::BuildLocationScene(SmallTown(), scene.Scene());
    std::vector<render::MeshId> chunks, shared;
    town.world->ForEachInHierarchy([&](engine::GameObject& go) {
        for (const render::MeshRenderer* r : go.GetComponents<render::MeshRenderer>()) {
            (go.Name().rfind("Ground ", 0) == 0 ? chunks : shared).push_back(r->mesh);
        }
    });
    // With either list empty, the loops at the end would check nothing and pass.
    ASSERT_FALSE(chunks.empty());
    ASSERT_FALSE(shared.empty());
    scene.Load("Elsewhere");
    // No bounds for an id means the renderer no longer holds that mesh.
    for (const render::MeshId id : chunks) EXPECT_FALSE(scene.Renderer().GetMeshBounds(id).has_value());
    // Building and furniture meshes stay cached for the next visit.
    for (const render::MeshId id : shared) EXPECT_TRUE(scene.Renderer().GetMeshBounds(id).has_value());
}

TEST(MirrorLocation, HeightFieldFollowsTheMirroredGround) {
    LocationData c;
    game::HeightField f;
    f.origin = {10.0f, 5.0f};
    f.cell = 4.0f;
    f.cols = 3;
    f.rows = 2;
    // The rows read 1, 2, 7 and 3, 5, 11. Neither is the same backwards, so a mirror that moved
    // the origin but did not reverse the rows would show.
    f.heights = {1.0f, 2.0f, 7.0f, 3.0f, 5.0f, 11.0f};
    c.ground.heightField = f;
    c.ground.min = {10.0f, 5.0f};
    c.ground.max = {18.0f, 9.0f};
    // Taken before the call, because MirrorLocationX changes its argument in place.
    const LocationData original = c;
    game::MirrorLocationX(c);
    // The ends trade places as well as signs: the old maximum of 18 becomes the new minimum of
    // -18. Changing signs alone would leave min above max.
    EXPECT_EQ(c.ground.min, glm::vec2(-18.0f, 5.0f));
    EXPECT_EQ(c.ground.max, glm::vec2(-10.0f, 9.0f));
    // Two corners, two points inside, and one outside. (30, 0) is held at the corner (18, 5),
    // height 7, and its mirror (-30, 0) must reach the same 7 from the other end.
    for (const glm::vec2 p : {glm::vec2(10, 5), glm::vec2(18, 9), glm::vec2(12.5f, 6.0f), glm::vec2(16.2f, 8.7f),
                              glm::vec2(30, 0)}) {
        EXPECT_NEAR(c.ground.HeightAt(-p.x, p.y), original.ground.HeightAt(p.x, p.y), 2e-3f) << p.x << ", " << p.y;
    }
}

// Compares areas: a gap makes the triangles' sum too small, an overlap too large. The L-shape must
// give 6 * 2 + 2 * 4 = 20, the comb 9 for its back and 10 for its teeth, 19.
TEST(CityTriangulation, CoversEveryPolygonWithoutOverlap) {
    using game::citymesh::SignedArea;
    using game::citymesh::Triangulate;
    const std::vector<std::pair<const char*, std::vector<glm::vec2>>> cases{
        {"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {"square turning the other way", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}},
        {"L-shape", {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}},
        {"closing corner repeated", {{0, 0}, {3, 0}, {3, 3}, {0, 0}}},
        {"comb", {{0, 0}, {9, 0}, {9, 3}, {7, 3}, {7, 1}, {5, 1}, {5, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
    };
    for (const auto& [name, polygon] : cases) {
        const std::vector<std::uint32_t> tris = Triangulate(polygon);
        float covered = 0.0f;
        // The result is a flat list of indices into the polygon, three to a triangle.
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const std::array<glm::vec2, 3> tri{polygon[tris[t]], polygon[tris[t + 1]], polygon[tris[t + 2]]};
            // Taken without sign, because the cases include polygons that turn either way.
            covered += std::fabs(SignedArea(tri));
        }
        EXPECT_NEAR(covered, std::fabs(SignedArea(polygon)), 1e-3f) << name;
    }
    // Three points in one line enclose nothing, so the right answer is no triangles rather than
    // flat ones.
    const std::vector<glm::vec2> line{{0, 0}, {1, 0}, {2, 0}};
    EXPECT_TRUE(Triangulate(line).empty());
}

}  // namespace
