/*
 * Turns the data of one city into a tree of game objects under a single root, for drawing,
 * collision and game play. A short-lived builder makes ground, buildings, furniture and boundary
 * walls, then the start, pickup, fuel, navigation, traffic and mission points, and records
 * references and counts in the result it was given. Bad entries are left out and collected as
 * problems instead of stopping the build. The root stays inactive until the end, because the
 * ground colliders are computed on a worker thread that has to be joined first. Mirroring, when
 * asked for, is done on the data before any object exists.
 */
#include "game/city/LocationSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>

#include "game/city/BuildingMeshes.h"
#include "game/city/CityLayers.h"
#include "game/city/CityMeshTools.h"
#include "game/city/FurnitureMeshes.h"
#include "game/city/SurfaceMeshBuilder.h"
#include "game/navigation/NavPoint.h"
#include "game/navigation/NavPointsBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/engine/Parallel.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/StaticMesh.h"
#include "platform/render/RenderSystem.h"

namespace game {

namespace {

using citymesh::Flat;

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Every message of the builder goes through here.
void Warn(const std::string& city, const std::string& text) { Log::Warning("Location scene: " + city + ": " + text); }

// The gate for positions read from the city data: one NaN or infinite coordinate makes the whole
// entry count as having no position.
bool Finite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A turn about the vertical axis in degrees: 0 faces +Z and 90 faces +X, so the forward direction
// on the ground is (sin, cos). Facing and the street test in BuildBuildings rely on the same
// convention.
glm::quat Heading(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

// A rotation that faces along the ground from a toward b (none when they coincide).
glm::quat Facing(const glm::vec3& a, const glm::vec3& b) {
    // Flat drops the height, so x here is world X and y is world Z.
    const glm::vec2 d = Flat(b) - Flat(a);
    // The limit is on the squared length, so points closer than 0.0001 count as coinciding.
    // Non-finite coordinates end here too and give the identity rotation, which keeps NaN out of
    // atan2.
    if (!std::isfinite(d.x + d.y) || glm::dot(d, d) < 1e-8f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The arguments are (x, z) and not the usual (y, x), to match Heading: a step toward +X is d =
    // (1, 0), atan2 gives 90 degrees, and that faces +X.
    return glm::angleAxis(std::atan2(d.x, d.y), kUp);
}

// Owns the city's chunk meshes and gives them back to the renderer with the scene; the shared
// building and furniture meshes stay in the renderer's cache for the next visit.
class CityMeshOwner final : public Component {
public:
    // Only ids uploaded for this city's ground belong here. A mesh obtained by name through
    // rs->Mesh would be released under other users of the cache.
    std::vector<render::MeshId> meshes;

    void OnDestroy() override {
        render::RenderSystem* rs = render::RenderSystem::Current();
        // The scene can be destroyed when no renderer is current; then there is nothing to give
        // the meshes back to.
        if (!rs) return;
        for (const render::MeshId id : meshes) rs->Renderer().ReleaseMesh(id);
        meshes.clear();
    }
};

// Points along the road centre lines, bucketed on the ground, for "which way is the street".
class RoadIndex {
public:
    explicit RoadIndex(const LocationData& city) {
        for (const RoadData& r : city.roads) {
            // Written as i + 1 < size so that a road with no points does not wrap the unsigned
            // subtraction.
            for (std::size_t i = 0; i + 1 < r.points.size(); ++i) {
                const glm::vec2 a = Flat(r.points[i]), b = Flat(r.points[i + 1]);
                if (!std::isfinite(a.x + a.y + b.x + b.y)) continue;
                const float len = glm::distance(a, b);
                // Splits a segment into steps of about 4 units, always under 8: a length of 10
                // gives n = 2 and points at 0, 5 and 10. The minimum of 1 keeps a very short
                // segment from dividing by zero below.
                const int n = std::max(1, static_cast<int>(len / 4.0f));
                for (int k = 0; k <= n; ++k) Insert(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
            }
        }
    }

    // The nearest road point within `range`, if any.
    std::optional<glm::vec2> Nearest(glm::vec2 p, float range) const {
        std::optional<glm::vec2> best;
        // Distances are compared squared and strictly, so a point exactly at `range` is not found,
        // and of two equally near points the first one met wins.
        float bestD = range * range;
        // Enough cells to cover the range from anywhere inside the centre cell: a range of 80 with
        // cells of 40 gives 2, so a block of 5 by 5 cells is searched.
        const int reach = static_cast<int>(std::ceil(range / kCell));
        const glm::ivec2 c = CellOf(p);
        for (int dz = -reach; dz <= reach; ++dz) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const auto it = _cells.find(Key({c.x + dx, c.y + dz}));
                if (it == _cells.end()) continue;
                for (const glm::vec2 q : it->second) {
                    const glm::vec2 d = q - p;
                    const float d2 = glm::dot(d, d);
                    if (d2 < bestD) {
                        bestD = d2;
                        best = q;
                    }
                }
            }
        }
        return best;
    }

private:
    static constexpr float kCell = 40.0f;
    static glm::ivec2 CellOf(glm::vec2 p) {
        // Floor rather than a plain cast, which would round toward zero and put -1 and +1 in the
        // same cell, making the cells around the origin twice as wide.
        return {static_cast<int>(std::floor(p.x / kCell)), static_cast<int>(std::floor(p.y / kCell))};
    }
    // Packs the cell into one number, X in the high half and Z in the low half. The unsigned cast
    // stops a negative Z from spreading its sign bits over X, so different cells have different
    // keys.
    static std::int64_t Key(glm::ivec2 c) { return (static_cast<std::int64_t>(c.x) << 32) ^ static_cast<std::uint32_t>(c.y); }
    void Insert(glm::vec2 p) { _cells[Key(CellOf(p))].push_back(p); }

    std::unordered_map<std::int64_t, std::vector<glm::vec2>> _cells;
};

// State for one build. It keeps references to the city, scene, options and result, so all of them
// must outlive it, and Run is meant to be called once. The worker thread captures `this`, so the
// object must stay where it is until the thread has been joined.
class Builder {
public:
    Builder(const LocationData& c, engine::Scene& s, const LocationBuildOptions& o, LocationSceneObjects& r)
        : city(c), scene(s), options(o), out(r), look(citymesh::LookFor(c.character)) {
        // Names the city in log messages; a city without a name and with number 7 is shown as
        // "location 7".
        label = c.name.empty() ? "location " + std::to_string(c.location) : c.name;
    }

    // Only collects the text; Run logs the whole list near the end. The list has no lock, so the
    // worker thread must not call this: it leaves a count in its job, which FinishGround reports
    // after the join.
    void Problem(const std::string& text) { out.report.problems.push_back(text); }

    // Creates and counts a child object. Objects made without it, such as the root and the
    // navigation points, have to be added to the count by hand.
    GameObject* Make(const std::string& name, GameObject* parent, int layer = 0) {
        GameObject* go = GameObject::Create(name, &parent->GetTransform());
        if (layer != 0) go->SetLayer(layer);
        ++out.report.objects;
        return go;
    }

    // The pose is relative to the parent. The parents passed in are plain group objects that are
    // given no transform here, so city coordinates can be used directly.
    GameObject* Point(const std::string& name, GameObject* parent, const glm::vec3& position, const glm::quat& rotation) {
        GameObject* go = Make(name, parent);
        go->GetTransform().SetLocalPosition(position);
        go->GetTransform().SetLocalRotation(rotation);
        return go;
    }

    void AddStatic(GameObject* go, render::MeshId mesh, const glm::vec4& colour,
                   std::uint32_t layers = render::Layers::Default) {
        // A null id is accepted and adds nothing, so callers can pass a trim that does not exist
        // or a mesh that could not be made, and the count covers real renderers only.
        if (!mesh) return;
        auto* r = go->AddComponent<render::MeshRenderer>();
        r->mesh = mesh;
        r->material = render::Material(colour);
        r->layers = layers;
        r->isStatic = true;
        ++out.report.staticRenderers;
    }

    // Center and size are in the object's own space; BuildBuildings depends on this by giving a
    // scaled object a unit box.
    physics::BoxCollider* AddBox(GameObject* go, const glm::vec3& center, const glm::vec3& size) {
        auto* box = go->AddComponent<physics::BoxCollider>();
        box->SetSize(size);
        box->SetCenter(center);
        ++out.report.colliders;
        return box;
    }

    // The heading toward the first point a navigation point leads to.
    glm::quat AlongLane(int node, const glm::vec3& at) const {
        // An unknown node, or one whose links lead to no existing point, gives the identity
        // rotation. The heading is measured from `at` and not from the node, since the object may
        // stand beside it.
        const NavPointData* p = city.FindNavPoint(node);
        if (!p) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        for (const int link : p->links) {
            if (const NavPointData* next = city.FindNavPoint(link)) return Facing(at, next->position);
        }
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }

    void Run();
    void BuildSurface(GameObject* world);
    void FinishGround();
    void BuildBuildings(GameObject* world);
    void BuildFurniture(GameObject* world);
    void BuildBoundary(GameObject* world);
    void BuildPoints(GameObject* root);
    void BuildTraffic(GameObject* root);
    void BuildMissions(GameObject* root);

    const LocationData& city;
    engine::Scene& scene;
    const LocationBuildOptions& options;
    LocationSceneObjects& out;
    citymesh::CityLook look;
    std::string label;
    // This and `ps` stay null when the option is off or the system is not running. The build steps
    // test the pointers, not the options, before making meshes or colliders.
    render::RenderSystem* rs = nullptr;
    physics::PhysicsSystem* ps = nullptr;
    // Sits on the root and is set by Run before BuildSurface, which hands it the uploaded ids.
    CityMeshOwner* owner = nullptr;
    // Counts the different mesh names this city asked for, not uploads: the renderer may already
    // have held some of them.
    int sharedMeshes = 0;

    // One ground chunk's collider on its way through three steps: BuildSurface moves the geometry
    // in, the worker turns it into `mesh` and `dropped`, and FinishGround attaches the result.
    struct GroundJob {
        GameObject* chunk;
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        std::shared_ptr<const physics::StaticMesh> mesh;
        std::size_t dropped;
    };
    // Must not be resized or read between the start of the worker and its join, since the worker's
    // helpers write to the elements without a lock.
    std::vector<GroundJob> groundJobs;
    std::jthread groundWorker;  // last member: joined before the jobs it works on go
};

// Waits for the worker and attaches its meshes on the calling thread, so components are never
// added from another thread. With no jobs there is no thread to join and the loop does nothing.
void Builder::FinishGround() {
    if (groundWorker.joinable()) groundWorker.join();
    for (GroundJob& job : groundJobs) {
        // Comes before the null test, so a chunk that ended up with no mesh at all still reports
        // its bad triangles.
        if (job.dropped > 0)
            Problem(job.chunk->Name() + ": " + std::to_string(job.dropped) + " collider triangles with bad indices left out");
        if (!job.mesh) continue;
        job.chunk->AddComponent<physics::MeshCollider>()->SetMesh(std::move(job.mesh));
        ++out.report.colliders;
    }
    groundJobs.clear();
}

// Drives the whole build. The ground comes first so that its worker can run alongside the other
// steps. FinishGround must come after them and before the problems are logged and the root is
// switched on, because it adds both problems and colliders.
void Builder::Run() {
    if (options.visuals) {
        rs = render::RenderSystem::Current();
        if (!rs) Warn(label, "no renderer is running; the city is built without meshes");
    }
    if (options.colliders) {
        ps = physics::PhysicsSystem::Current();
        if (!ps) Warn(label, "no physics system is running; the city is built without colliders");
    }
    // Built inactive and switched on at the end, so renderers and colliders register once,
    // with their final transforms.
    GameObject* root = GameObject::CreateIn(scene, "City " + std::to_string(city.location) + " " + city.name);
    ++out.report.objects;
    root->SetActive(false);
    out.root = root;
    owner = root->AddComponent<CityMeshOwner>();
    GameObject* world = Make("World", root);
    out.world = world;
    // With neither system there would be only empty objects, so they are skipped. The points,
    // routes and missions further down are made in every case.
    if (rs || ps) {
        BuildSurface(world);
        BuildBuildings(world);
        BuildFurniture(world);
    }
    // The walls are colliders with nothing to see, so physics alone decides.
    if (ps) BuildBoundary(world);
    BuildPoints(root);
    BuildTraffic(root);
    BuildMissions(root);
    FinishGround();
    // The result always carries the environment; the option only decides whether the renderer is
    // switched to it here.
    out.environment = EnvironmentFor(city);
    if (rs && options.setEnvironment) rs->Renderer().SetEnvironment(out.environment);
    out.report.sharedMeshes = sharedMeshes;
    for (const std::string& p : out.report.problems) Warn(label, p);
    root->SetActive(true);
}

// Gets the ground as chunks that hold separate geometry for drawing and for collision. The drawn
// part is uploaded at once on this thread, while the collision part is queued for the worker.
void Builder::BuildSurface(GameObject* world) {
    citysurface::SurfaceOptions so;
    so.chunkSize = options.chunkSize;
    so.outskirts = options.outskirts;
    citysurface::SurfaceBuild surface = citysurface::BuildSurface(city, look, so);
    for (std::string& p : surface.problems) out.report.problems.push_back(std::move(p));
    for (citysurface::SurfaceChunk& chunk : surface.chunks) {
        GameObject* go = Make("Ground " + std::to_string(chunk.col) + "," + std::to_string(chunk.row), world,
                              CityLayers::Ground);
        if (rs && !chunk.visual.indices.empty()) {
            out.report.chunkVertices += chunk.visual.VertexCount();
            out.report.chunkTriangles += chunk.visual.TriangleCount();
            // Counted as vertices and triangles before the upload, but as a chunk mesh only after
            // it: a null id leaves the chunk without a renderer and gives the owner nothing to
            // release.
            const render::MeshId id = rs->Renderer().UploadMesh(chunk.visual);
            if (id) {
                owner->meshes.push_back(id);
                AddStatic(go, id, glm::vec4(1.0f));
                ++out.report.chunkMeshes;
            }
        }
        // Lets go of the drawing data chunk by chunk, so that it is not kept for the whole city
        // while the rest is built.
        chunk.visual = {};
        if (ps && !chunk.colliderIndices.empty()) {
            // Three indices make a triangle. This is the number handed in, so it still includes
            // triangles that the collider build later drops.
            out.report.colliderTriangles += chunk.colliderIndices.size() / 3;
            groundJobs.push_back({go, std::move(chunk.colliderVertices), std::move(chunk.colliderIndices), nullptr, 0});
        }
    }
    // The ground's search trees are the longest part of the build: they are made on other
    // threads while this one goes on with the buildings, and attached in FinishGround.
    if (!groundJobs.empty()) {
        // Started only after the loop has queued every chunk: a later push_back could move the
        // jobs in memory while the worker uses them.
        groundWorker = std::jthread([this] {
            // Leaves one hardware thread for this one and stays between 1 and 7: 4 threads give 3
            // helpers, 1 gives 1 and 16 give 7. A count of 0, meaning unknown, wraps to a huge
            // unsigned number and so gives 7.
            const unsigned helpers = std::max(1u, std::min(7u, std::thread::hardware_concurrency() - 1));
            engine::ParallelFor(
                groundJobs.size(),
                [this](std::size_t i) {
                    // Each call works on its own element, which is why no lock is needed. The
                    // geometry is moved out, so a job's arrays are not usable afterwards.
                    GroundJob& job = groundJobs[i];
                    job.mesh = physics::StaticMesh::Make(std::move(job.vertices), std::move(job.indices), &job.dropped);
                },
                helpers);
        });
    }
    // The solids become collision boxes without a renderer, so the group is of no use without
    // physics.
    if (!ps) return;
    GameObject* barriers = Make("Barriers", world);
    for (const citysurface::SolidBox& s : surface.solids) {
        GameObject* go = Point(s.name, barriers, s.center, s.rotation);
        // Point has no layer argument, so the layer is set here.
        go->SetLayer(CityLayers::Buildings);
        AddBox(go, glm::vec3(0.0f), s.size);
    }
}

// Each building is one object that stretches a shared unit mesh to its own size. Buildings with
// the same mesh key differ only in transform and colours.
void Builder::BuildBuildings(GameObject* world) {
    GameObject* parent = Make("Buildings", world);
    const RoadIndex roads(city);
    struct Meshes {
        render::MeshId body;
        render::MeshId trim;
    };
    // Remembers ids for the length of this call, so each mesh name is requested from the renderer
    // and counted once however many buildings use it.
    std::unordered_map<std::string, Meshes> cache;
    for (std::size_t i = 0; i < city.buildings.size(); ++i) {
        const BuildingData& b = city.buildings[i];
        const std::string name = "Building " + std::to_string(i);
        // The form !(x > 0.5) also rejects NaN, which x <= 0.5 would let through. Infinity passes
        // those comparisons, so it needs the separate finite tests.
        if (!Finite(b.position) || !std::isfinite(b.rotation) || !(b.size.x > 0.5f) || !(b.size.y > 0.5f) ||
            !(b.height > 0.5f) || !std::isfinite(b.height) || !std::isfinite(b.size.x + b.size.y)) {
            Problem("building " + std::to_string(i) + ": no size or position; left out");
            continue;
        }
        // Doors and shop windows are on the local +Z side: turn the building round when the
        // street is behind it (the box itself is the same either way).
        float heading = b.rotation;
        const bool fronted = b.style == BuildingStyle::House || b.style == BuildingStyle::Shop ||
                             b.style == BuildingStyle::FuelStation || b.style == BuildingStyle::Apartment;
        if (fronted) {
            if (const auto road = roads.Nearest(Flat(b.position), 80.0f)) {
                const float h = glm::radians(heading);
                // The dot product of the way to the road and the front direction is negative when
                // the street is behind. With rotation 0 the front is (0, 1); a road at (0, -10)
                // from the building gives -10, so the heading becomes 180. A road exactly to the
                // side, or none within 80 units, leaves the rotation as it was.
                if (glm::dot(*road - Flat(b.position), glm::vec2(std::sin(h), std::cos(h))) < 0.0f) heading += 180.0f;
            }
        }
        GameObject* go = Make(name, parent, CityLayers::Buildings);
        engine::Transform& t = go->GetTransform();
        // The base goes down by kSink and the height below grows by the same amount, so the roof
        // does not move: position 10 and height 12 still end at 22, while the foot reaches into
        // the ground and leaves no gap on a slope.
        t.SetLocalPosition(b.position - glm::vec3(0.0f, citybuildings::kSink, 0.0f));
        t.SetLocalRotation(Heading(heading));
        t.SetLocalScale({b.size.x, b.height + citybuildings::kSink, b.size.y});
        if (rs) {
            const citybuildings::BuildingMeshKey key = citybuildings::KeyFor(b, look.character);
            const std::string meshName = key.Name();
            auto it = cache.find(meshName);
            if (it == cache.end()) {
                // Body and trim come from one build; the renderer keeps both under their names.
                std::optional<citybuildings::BuildingMeshes> made;
                // Builds on the first call and gives the same result to both callbacks, so the
                // pair is made at most once. The callbacks refer to locals of this block and must
                // therefore run before rs->Mesh returns.
                const auto make = [&]() -> citybuildings::BuildingMeshes& {
                    if (!made) made = citybuildings::MakeBuildingMeshes(key);
                    return *made;
                };
                Meshes m;
                m.body = rs->Mesh(meshName, [&] { return make().body; });
                if (citybuildings::HasTrim(key)) m.trim = rs->Mesh(meshName + ".trim", [&] { return make().trim; });
                it = cache.emplace(meshName, m).first;
                sharedMeshes += 1 + (m.trim ? 1 : 0);
            }
            glm::vec3 paint(0.8f);
            if (!city.palette.empty()) {
                // An index outside the palette is pulled to its nearest end: with 6 colours, -1
                // becomes 0 and 9 becomes 5. An empty palette keeps the light grey above, since
                // there is no valid range to clamp to.
                paint = city.palette[static_cast<std::size_t>(std::clamp(b.colour, 0, static_cast<int>(city.palette.size()) - 1))];
            }
            AddStatic(go, it->second.body, glm::vec4(paint, 1.0f));
            AddStatic(go, it->second.trim, citybuildings::TrimColour(b, look.character, look.brand));
        }
        // A unit box standing on the object's base: centre 0.5 up, so it spans 0 to 1 in height.
        // The object's scale stretches it to the building, sunken part included.
        if (ps) AddBox(go, {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f));
    }
}

void Builder::BuildFurniture(GameObject* world) {
    GameObject* parent = Make("Furniture", world);
    std::unordered_map<std::string, render::MeshId> cache;
    for (std::size_t i = 0; i < city.furniture.size(); ++i) {
        const FurnitureData& item = city.furniture[i];
        if (!Finite(item.position) || !std::isfinite(item.rotation)) {
            Problem("furniture " + std::to_string(i) + ": no position; left out");
            continue;
        }
        // The heading, scale, tint and variant all come from this one placement. The same variant
        // goes to the mesh and to the solids below, so that what is seen and what is hit belong
        // together.
        const cityfurniture::Placement p = cityfurniture::Place(item, look.character);
        GameObject* go = Make(std::string(cityfurniture::KindName(item.kind)) + " " + std::to_string(i), parent,
                              CityLayers::Buildings);
        engine::Transform& t = go->GetTransform();
        t.SetLocalPosition(item.position);
        t.SetLocalRotation(Heading(p.heading));
        if (p.scale != 1.0f) t.SetLocalScale(glm::vec3(p.scale));
        if (rs) {
            // The name must cover everything that MakeMesh gets. If an input were missing from it,
            // later items would receive the mesh of the first item with that name.
            const std::string meshName = cityfurniture::MeshName(item.kind, p.variant, look.character);
            auto it = cache.find(meshName);
            if (it == cache.end()) {
                const render::MeshId id =
                    rs->Mesh(meshName, [&] { return cityfurniture::MakeMesh(item.kind, p.variant, look.character); });
                it = cache.emplace(meshName, id).first;
                ++sharedMeshes;
            }
            // RenderDetail is the renderer's layer mask and is separate from the object's own
            // Buildings layer set above.
            AddStatic(go, it->second, p.tint, CityLayers::RenderDetail);
        }
        if (ps) {
            // A piece can have several boxes on the same object; one with no solid parts gets no
            // collider.
            for (const cityfurniture::SolidPart& s : cityfurniture::Solids(item.kind, p.variant, look.character)) {
                AddBox(go, s.center, s.size);
            }
        }
    }
}

// Encloses the drivable area with four walls. It first collects the extent and height range of
// roads, junctions and ground, then widens the rectangle by the margin and holds it inside the
// ground.
void Builder::BuildBoundary(GameObject* world) {
    // The outermost road edges (junctions included), and the heights the roads and the ground
    // reach, so the walls stand from below the lowest point to well above the highest.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // Both start at 0, so the range always includes height 0, even in a city that lies wholly
    // above or below it.
    float bottom = 0.0f, top = 0.0f;
    const auto take = [&](const glm::vec3& p, float reach) {
        if (!Finite(p) || !std::isfinite(reach)) return;
        lo = glm::min(lo, Flat(p) - glm::vec2(reach));
        hi = glm::max(hi, Flat(p) + glm::vec2(reach));
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    };
    for (const RoadData& r : city.roads) {
        // From the centre line to the outer edge of the pavement: width 8 and pavement 2 give 6.
        // Negative values count as 0.
        const float reach = 0.5f * std::max(r.width, 0.0f) + std::max(r.pavement, 0.0f);
        for (const glm::vec3& p : r.points) take(p, reach);
    }
    for (const IntersectionData& x : city.intersections) take(x.position, std::max(x.radius, 0.0f));
    if (!(lo.x <= hi.x && lo.y <= hi.y)) return;
    if (const std::optional<HeightField>& field = city.ground.heightField; field && !field->heights.empty()) {
        const auto [low, high] = std::minmax_element(field->heights.begin(), field->heights.end());
        bottom = std::min(bottom, *low);
        top = std::max(top, *high);
    }
    lo -= glm::vec2(options.boundaryMargin);
    hi += glm::vec2(options.boundaryMargin);
    // Never past the ground's own edge: the car would leave the ground before reaching them.
    const GroundData& g = city.ground;
    // Only a ground rectangle with a real area can limit the walls. With roads ending at 480, a
    // margin of 40 and the ground ending at 500, the limit goes from 520 to 499, one unit inside
    // the edge.
    if (g.min.x < g.max.x && g.min.y < g.max.y) {
        lo = glm::clamp(lo, g.min + glm::vec2(1.0f), g.max - glm::vec2(1.0f));
        hi = glm::clamp(hi, g.min + glm::vec2(1.0f), g.max - glm::vec2(1.0f));
    }
    // These are the inner faces of the walls, and so the limits of the reachable area; the boxes
    // are moved outward by half their thickness.
    out.boundaryMin = lo;
    out.boundaryMax = hi;

    // Thick, vertical and slippery: a car at full speed stops against them, slides along
    // rather than climbing, and does not bounce back.
    constexpr float kThickness = 20.0f;
    // A flat city at height 0 gets walls from -20 to 60, which is a height of 80 centred at 20.
    const float y0 = bottom - 20.0f, y1 = top + 60.0f;
    const float midY = 0.5f * (y0 + y1), height = y1 - y0;
    // The extra thickness at both ends makes the walls overlap at the corners. From -100 to 100
    // the span is 240, reaching -120 to 120, the outer faces of the neighbouring walls.
    const glm::vec2 mid = 0.5f * (lo + hi), span = hi - lo + glm::vec2(2.0f * kThickness);
    GameObject* boundary = Make("Boundary", world);
    out.boundary = boundary;
    struct Side {
        const char* name;
        glm::vec3 center;
        glm::vec3 size;
    };
    const Side sides[] = {
        {"Boundary West", {lo.x - 0.5f * kThickness, midY, mid.y}, {kThickness, height, span.y}},
        {"Boundary East", {hi.x + 0.5f * kThickness, midY, mid.y}, {kThickness, height, span.y}},
        {"Boundary South", {mid.x, midY, lo.y - 0.5f * kThickness}, {span.x, height, kThickness}},
        {"Boundary North", {mid.x, midY, hi.y + 0.5f * kThickness}, {span.x, height, kThickness}},
    };
    for (const Side& side : sides) {
        GameObject* go = Point(side.name, boundary, side.center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        physics::BoxCollider* box = AddBox(go, glm::vec3(0.0f), side.size);
        box->friction = 0.05f;
        box->bounciness = 0.0f;
    }
}

// Makes a group object for each kind of point. Left-out entries make no gap in the result lists,
// so a list index can differ from the data index; the object names keep the data index.
void Builder::BuildPoints(GameObject* root) {
    const auto bad = [&](const char* what, std::size_t i) {
        Problem(std::string(what) + " " + std::to_string(i) + ": no position; left out");
    };
    out.startPoints = Make("StartPoints", root);
    for (std::size_t i = 0; i < city.startPoints.size(); ++i) {
        const StartPointData& s = city.startPoints[i];
        if (!Finite(s.position) || !std::isfinite(s.heading)) {
            bad("start point", i);
            continue;
        }
        out.starts.emplace_back(Point("Start " + std::to_string(i), out.startPoints.Get(), s.position, Heading(s.heading)));
    }
    const auto pickups = [&](const char* group, const char* item, const std::vector<PickupPointData>& points,
                             std::vector<Ref<GameObject>>& into, bool headed) {
        GameObject* parent = Make(group, root);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const PickupPointData& p = points[i];
            // The heading is checked only for lists that use it. The others get their direction
            // from the navigation point they belong to.
            if (!Finite(p.position) || (headed && !std::isfinite(p.heading))) {
                bad(item, i);
                continue;
            }
            const glm::quat rotation = headed ? Heading(p.heading) : AlongLane(p.node, p.position);
            into.emplace_back(Point(std::string(item) + " " + std::to_string(i), parent, p.position, rotation));
        }
        return parent;
    };
    out.coinPoints = pickups("CoinPoints", "Coin", city.coinPoints, out.coins, false);
    out.parkingPoints = pickups("ParkingPoints", "Parking", city.parkingPoints, out.parkings, true);
    out.nitroPoints = pickups("NitroPoints", "Nitro", city.nitroPoints, out.nitros, false);

    out.fuelZones = Make("FuelZones", root);
    for (std::size_t i = 0; i < city.fuelZones.size(); ++i) {
        const FuelZoneData& z = city.fuelZones[i];
        if (!Finite(z.position) || !std::isfinite(z.heading) || !Finite(z.size)) {
            bad("fuel zone", i);
            continue;
        }
        // The object and its size are added together, so both lists share one index; an entry must
        // go into both or neither.
        out.fuelZoneObjects.emplace_back(Point("FuelZone " + std::to_string(i), out.fuelZones.Get(), z.position, Heading(z.heading)));
        out.fuelZoneSizes.push_back(z.size);
    }

    out.navPointsRoot = Make("NavPoints", root);
    // The empty group is still made, so navPointsRoot is set even when the points are not wanted.
    if (!options.navPoints) return;
    std::vector<NavPointData> nav;
    nav.reserve(city.navPoints.size());
    for (const NavPointData& p : city.navPoints) {
        if (Finite(p.position)) {
            nav.push_back(p);
        } else {
            Problem("navigation point " + std::to_string(p.id) + ": no position; left out");
        }
    }
    for (NavPoint* p : NavPointsBuilder::Build(out.navPointsRoot->GetTransform(), nav)) out.navPoints.emplace_back(p);
    // NavPointsBuilder creates its objects without Make, so they are added to the count here.
    out.report.objects += static_cast<int>(out.navPoints.size());
}

// Makes the routes first and then the spawn points, which copy their pose from the finished route
// points.
void Builder::BuildTraffic(GameObject* root) {
    out.trafficRoutes = Make("TrafficRoutes", root);
    // Maps an index in the city data to one in out.routes, with -1 for a route left out. If the
    // second of three routes is dropped this becomes {0, -1, 1}, and a spawn on data route 2
    // refers to result route 1.
    std::vector<int> routeIndex(city.trafficRoutes.size(), -1);
    for (std::size_t r = 0; r < city.trafficRoutes.size(); ++r) {
        const TrafficRouteData& route = city.trafficRoutes[r];
        // One bad point drops the whole route. Skipping just that point would shift the children
        // after it, and spawn points find theirs by index.
        const bool finite = std::all_of(route.points.begin(), route.points.end(), Finite);
        if (!finite || route.points.size() < 2) {
            Problem("traffic route " + std::to_string(route.id) + ": needs two points; left out");
            continue;
        }
        GameObject* go = Make("Route " + std::to_string(route.id), out.trafficRoutes.Get());
        const std::size_t n = route.points.size();
        for (std::size_t k = 0; k < n; ++k) {
            const glm::vec3& p = route.points[k];
            // Each point faces the next, and the last point of a closed route faces the first. The
            // last point of an open route is its own `next`.
            const glm::vec3& next = k + 1 < n ? route.points[k + 1] : (route.closed ? route.points[0] : p);
            const glm::vec3& prev = k > 0 ? route.points[k - 1] : p;
            // When `next` is at the same place, as at an open end or a repeated point, the
            // direction of arrival is used: on an open route A, B, C, point C faces the way from B
            // to C. Children must be added in this order, because child k is looked up as point k.
            Point("Point " + std::to_string(k), go, p, next == p ? Facing(prev, p) : Facing(p, next));
        }
        routeIndex[r] = static_cast<int>(out.routes.size());
        out.routes.emplace_back(go);
    }
    out.trafficSpawnPoints = Make("TrafficSpawnPoints", root);
    for (std::size_t i = 0; i < city.trafficSpawnPoints.size(); ++i) {
        const TrafficSpawnData& s = city.trafficSpawnPoints[i];
        const bool known = s.route >= 0 && s.route < static_cast<int>(routeIndex.size()) &&
                           routeIndex[static_cast<std::size_t>(s.route)] >= 0;
        // `known` is tested first, so the route lookup that follows is within range. A kept route
        // has one child for each data point, so this limit also holds for GetChild.
        if (!known || s.point < 0 ||
            s.point >= static_cast<int>(city.trafficRoutes[static_cast<std::size_t>(s.route)].points.size())) {
            Problem("traffic spawn point " + std::to_string(i) + ": names a route point that is not there; left out");
            continue;
        }
        const int route = routeIndex[static_cast<std::size_t>(s.route)];
        // The pose comes from the route point and not from the spawn's own position field, so the
        // vehicle starts exactly on its route and faces along it.
        engine::Transform& routePoint = out.routes[static_cast<std::size_t>(route)]->GetTransform().GetChild(s.point);
        GameObject* go = Point("Spawn " + std::to_string(s.route) + "." + std::to_string(s.point),
                               out.trafficSpawnPoints.Get(), routePoint.LocalPosition(), routePoint.LocalRotation());
        // Stores the result index of the route; the object's name above shows the data index.
        out.trafficSpawns.push_back({go, route, s.point});
    }
}

void Builder::BuildMissions(GameObject* root) {
    out.missionsRoot = Make("Missions", root);
    for (const CareerMissionData& m : city.missions) {
        // A mission cannot do without its start, so a bad one drops the mission, whereas a bad
        // checkpoint below drops only itself.
        if (!Finite(m.start.position) || !std::isfinite(m.start.heading)) {
            Problem("mission " + std::to_string(m.id) + ": its start has no position; left out");
            continue;
        }
        MissionObjects mo;
        mo.id = m.id;
        GameObject* go = Make("Mission " + std::to_string(m.id), out.missionsRoot.Get());
        mo.root = go;
        mo.start = Point("Start", go, m.start.position, Heading(m.start.heading));
        for (std::size_t k = 0; k < m.checkpoints.size(); ++k) {
            const CheckpointData& c = m.checkpoints[k];
            if (!Finite(c.position)) {
                Problem("mission " + std::to_string(m.id) + " checkpoint " + std::to_string(k) + ": no position; left out");
                continue;
            }
            glm::quat rotation = AlongLane(c.node, c.position);
            // A checkpoint without a navigation point faces the next one in the data. If that one
            // has a bad position, Facing returns the identity rotation. The last checkpoint keeps
            // what AlongLane gave.
            if (c.node < 0 && k + 1 < m.checkpoints.size()) rotation = Facing(c.position, m.checkpoints[k + 1].position);
            mo.checkpoints.emplace_back(Point("Checkpoint " + std::to_string(k), go, c.position, rotation));
            // Added only for checkpoints that were kept, so timeLimits and checkpoints share one
            // index.
            mo.timeLimits.push_back(c.timeLimit);
        }
        out.missions.push_back(std::move(mo));
    }
}

}  // namespace

// Mirrors the city in place across the plane X = 0. Positions change the sign of X, and headings
// change sign because the front (sin h, cos h) becomes (-sin h, cos h): 90 turns into -90. A
// second call turns the city back, so it must run once per build. A new data field with a position
// or heading has to be added here.
void MirrorLocationX(LocationData& c) {
    const auto flip = [](glm::vec3& p) { p.x = -p.x; };
    const auto flipAll = [&](std::vector<glm::vec3>& v) {
        for (glm::vec3& p : v) flip(p);
    };
    // Kept because min is overwritten before max is computed. The ends swap roles: -100 to 300
    // becomes -300 to 100, and min stays below max.
    const float minX = c.ground.min.x;
    c.ground.min.x = -c.ground.max.x;
    c.ground.max.x = -minX;
    if (c.ground.heightField) {
        // With origin 0, cell 10 and 5 columns the samples lie at 0 to 40; mirrored they lie at
        // -40 to 0, so the new origin is -40.
        HeightField& f = *c.ground.heightField;
        // Sample (col) moves to (cols - 1 - col); the origin is the new westmost column.
        f.origin.x = -(f.origin.x + f.cell * static_cast<float>(f.cols - 1));
        for (int r = 0; r < f.rows; ++r) {
            // Heights are stored row after row, so each row is reversed on its own and the rows
            // keep their order. This needs rows times cols heights to be present.
            const auto row = f.heights.begin() + static_cast<std::ptrdiff_t>(r) * f.cols;
            std::reverse(row, row + f.cols);
        }
    }
    for (AreaData& a : c.areas) flipAll(a.outline);
    for (BarrierData& b : c.barriers) flipAll(b.points);
    for (IntersectionData& x : c.intersections) {
        flip(x.position);
        flipAll(x.outline);
        for (auto& corner : x.corners) flipAll(corner);
    }
    for (RoadData& r : c.roads) flipAll(r.points);
    for (BuildingData& b : c.buildings) {
        flip(b.position);
        b.rotation = -b.rotation;
    }
    for (FurnitureData& f : c.furniture) {
        flip(f.position);
        f.rotation = -f.rotation;
    }
    // Navigation points, routes and checkpoints store no heading to flip: their directions are
    // worked out from positions during the build, after the mirroring.
    for (NavPointData& n : c.navPoints) flip(n.position);
    for (StartPointData& s : c.startPoints) {
        flip(s.position);
        s.heading = -s.heading;
    }
    // All three lists have the same type and are treated alike, although BuildPoints reads the
    // heading of the parking points only.
    for (auto* list : {&c.coinPoints, &c.parkingPoints, &c.nitroPoints}) {
        for (PickupPointData& p : *list) {
            flip(p.position);
            p.heading = -p.heading;
        }
    }
    for (FuelZoneData& z : c.fuelZones) {
        flip(z.position);
        z.heading = -z.heading;
    }
    for (TrafficRouteData& r : c.trafficRoutes) flipAll(r.points);
    for (TrafficSpawnData& s : c.trafficSpawnPoints) flip(s.position);
    for (CareerMissionData& m : c.missions) {
        flip(m.start.position);
        m.start.heading = -m.start.heading;
        for (CheckpointData& k : m.checkpoints) flip(k.position);
    }
}

// Picks the light, fog and sky by the city's character string; one that is not listed gets the
// downtown look. Values a branch does not set keep the defaults of render::Environment. Only the
// character matters, so a mirrored city has the same sun direction as the plain one.
render::Environment EnvironmentFor(const LocationData& city) {
    render::Environment e;
    const std::string& c = city.character;
    if (c == "suburb") {
        // A bright, warm late morning.
        e.sun.direction = {0.45f, -0.66f, 0.60f};
        e.sun.color = {1.0f, 0.94f, 0.82f};
        e.ambient.skyColor = {0.62f, 0.72f, 0.86f};
        e.ambient.groundColor = {0.42f, 0.46f, 0.33f};
        e.fog = {render::FogMode::Linear, {0.82f, 0.86f, 0.88f}, 130.0f, 460.0f, 0.006f};
        e.sky = {{0.33f, 0.56f, 0.86f}, {0.84f, 0.88f, 0.90f}, {0.45f, 0.55f, 0.36f}, 0.35f};
    } else if (c == "port") {
        // A cool, hazy day by the sea.
        e.sun.direction = {-0.50f, -0.62f, -0.60f};
        e.sun.color = {0.95f, 0.96f, 1.0f};
        e.sun.intensity = 0.92f;
        e.ambient.skyColor = {0.62f, 0.68f, 0.77f};
        e.ambient.groundColor = {0.44f, 0.45f, 0.47f};
        e.ambient.intensity = 0.62f;
        e.fog = {render::FogMode::Linear, {0.71f, 0.76f, 0.81f}, 170.0f, 560.0f, 0.006f};
        e.sky = {{0.42f, 0.54f, 0.70f}, {0.75f, 0.79f, 0.83f}, {0.40f, 0.45f, 0.50f}, 0.25f};
    } else if (c == "hilltown") {
        // Golden afternoon light over the hill.
        e.sun.direction = {0.62f, -0.45f, -0.36f};
        e.sun.color = {1.0f, 0.87f, 0.68f};
        e.sun.intensity = 1.05f;
        e.ambient.skyColor = {0.58f, 0.65f, 0.80f};
        e.ambient.groundColor = {0.46f, 0.41f, 0.31f};
        e.fog = {render::FogMode::Linear, {0.87f, 0.81f, 0.71f}, 160.0f, 560.0f, 0.006f};
        e.sky = {{0.32f, 0.48f, 0.78f}, {0.93f, 0.83f, 0.67f}, {0.40f, 0.50f, 0.30f}, 0.5f};
    } else {
        // Downtown: clear midday, a little haze between the towers.
        e.sun.direction = {-0.35f, -0.86f, 0.38f};
        e.sun.color = {1.0f, 0.97f, 0.91f};
        e.ambient.skyColor = {0.60f, 0.70f, 0.85f};
        e.ambient.groundColor = {0.45f, 0.43f, 0.40f};
        e.fog = {render::FogMode::Linear, {0.76f, 0.82f, 0.90f}, 140.0f, 440.0f, 0.006f};
        e.sky = {{0.28f, 0.50f, 0.82f}, {0.76f, 0.83f, 0.91f}, {0.52f, 0.52f, 0.51f}, 0.35f};
    }
    // The directions above are given by proportion only. The hilltown one has a length of about
    // 0.85, so its Y goes from -0.45 to about -0.53.
    e.sun.direction = glm::normalize(e.sun.direction);
    // Below the horizon the sky shows what lies past the far plane: let it be the fog.
    e.sky.ground = e.fog.color;
    // A lower limit for all looks, applied last: the port's 0.62 is raised to 0.7, and higher
    // values stay.
    e.ambient.intensity = std::max(e.ambient.intensity, 0.7f);
    return e;
}

// Builds the city into the scene and returns references to what was made. The worker has been
// joined by the time Run returns, so the city data is not needed by the build afterwards.
LocationSceneObjects BuildLocationScene(const LocationData& city, engine::Scene& scene,
                                        const LocationBuildOptions& options) {
    LocationSceneObjects out;
    if (options.mirrorX) {
        // The caller's city is const, so the mirroring needs a copy. The builder refers to it and
        // is a temporary that ends with its statement, before the copy does.
        LocationData mirrored = city;
        MirrorLocationX(mirrored);
        Builder(mirrored, scene, options, out).Run();
    } else {
        Builder(city, scene, options, out).Run();
    }
    return out;
}

// Returns nothing only when the file cannot be loaded. A city with bad entries still gives a
// result, with the problems listed in its report.
std::optional<LocationSceneObjects> BuildLocationSceneFromFile(const std::string& path, engine::Scene& scene,
                                                               const LocationBuildOptions& options) {
    std::optional<LocationData> city = LoadLocationFile(path);
    if (!city) {
        Log::Warning("Location scene: cannot read " + path);
        return std::nullopt;
    }
    // The loaded city is ours: mirror it in place rather than in a copy.
    LocationBuildOptions inPlace = options;
    if (inPlace.mirrorX) MirrorLocationX(*city);
    // Cleared after the mirroring, or BuildLocationScene would mirror the city a second time and
    // so undo it.
    inPlace.mirrorX = false;
    return BuildLocationScene(*city, scene, inPlace);
}

}  // namespace game
