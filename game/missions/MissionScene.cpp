/*
 * Turns a city's mission data into templates: one for free ride and one time attack per career
 * mission. Making a template only stores a lambda; the game objects appear when that lambda runs
 * on a root object. A career lambda adds the mission, a spawn point shared by its tasks and one
 * task per checkpoint, whose finish zone comes from CheckpointZone. That in turn calls ZoneLook
 * twice, for the finish and the checkpoint look.
 */
#include "game/missions/MissionScene.h"

#include <string>

#include "game/city/LocationData.h"
#include "game/core/Layers.h"
#include "game/core/Names.h"
#include "game/missions/Billboard.h"
#include "game/missions/MissionFreeRide.h"
#include "game/missions/MissionTimeAttack.h"
#include "game/missions/RaceCheckPointZone.h"
#include "game/missions/TaskRandomPoint.h"
#include "game/missions/TaskTimePoint.h"
#include "game/missions/WaypointCircuit.h"
#include "game/missions/ZonePoint.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shapes.h"

namespace game {
namespace {

// With no current render system this gives an empty id, which Look takes as nothing to draw, so
// zones and triggers are still built without rendering.
render::MeshId Mesh(const std::string& name, const std::function<render::MeshData()>& build) {
    render::RenderSystem* rs = render::RenderSystem::Current();
    return rs ? rs->Mesh(name, build) : render::MeshId{};
}

void Look(Transform& parent, const std::string& name, render::MeshId mesh, const glm::vec4& color, glm::vec3 position) {
    if (!mesh) return;
    GameObject* go = GameObject::Create(name, &parent);
    go->GetTransform().SetLocalPosition(position);
    auto* r = go->AddComponent<render::MeshRenderer>();
    r->mesh = mesh;
    r->material = render::Material::Unlit(color, render::BlendMode::Alpha);
}

// One look of a checkpoint: a trigger box, a ring on the street and a camera-facing banner.
ZonePoint* ZoneLook(RaceCheckPointZone& zone, const std::string& name, const glm::vec4& color, float bannerWidth) {
    GameObject* go = GameObject::Create(name, &zone.GetTransform());
    go->SetLayer(layers::NavPoint);
    auto* box = go->AddComponent<physics::BoxCollider>();
    box->SetSize({kCheckpointZoneSize, kCheckpointZoneHeight, kCheckpointZoneSize});
    // The box extends both ways from its centre, so raising it by half its height (3 of 6 m) puts
    // its bottom at the zone's own level.
    box->SetCenter({0.0f, kCheckpointZoneHeight * 0.5f, 0.0f});
    box->SetIsTrigger(true);
    // 0.45 of the 16 m box gives an outer radius of 7.2 m, so the ring runs from 6.6 to 7.2 m and
    // stays inside the box's half width of 8 m.
    const float radius = kCheckpointZoneSize * 0.45f;
    Look(go->GetTransform(), "Ring", Mesh("checkpoint_ring", [radius] {
             return render::shapes::Ring(radius - 0.6f, radius, 0.05f, 48);
         }),
         color, {0.0f, 0.07f, 0.0f});
    // The billboard gets an object of its own, so that turning it to the camera leaves the ring
    // and the trigger box as they are.
    GameObject* banner = GameObject::Create("Banner", &go->GetTransform());
    banner->GetTransform().SetLocalPosition({0.0f, 4.5f, 0.0f});
    banner->AddComponent<Billboard>();
    // The number in the mesh name is ten times the width, 90 for the finish look and 40 for the
    // checkpoint look, so the two board sizes go by different names.
    Look(banner->GetTransform(), "Board", Mesh(Numbered("checkpoint_banner_", static_cast<long long>(bannerWidth * 10)), [bannerWidth] {
             return render::shapes::Box({bannerWidth, 1.4f, 0.15f});
         }),
         color, {});
    auto* point = go->AddComponent<ZonePoint>();
    point->Init(&zone);
    return point;
}

RaceCheckPointZone* CheckpointZone(Transform& parent, const std::string& name, const glm::vec3& position) {
    GameObject* go = GameObject::Create(name, &parent);
    // The checkpoint position is set as a world position, unlike the parent-relative offsets used
    // inside the looks.
    go->GetTransform().SetPosition(position);
    auto* zone = go->AddComponent<RaceCheckPointZone>();
    zone->_zoneFinishTransform = ZoneLook(*zone, "FinishLook", {1.0f, 1.0f, 1.0f, 0.85f}, 9.0f);
    zone->_zoneCheckPointTransform = ZoneLook(*zone, "CheckPointLook", {0.2f, 0.85f, 1.0f, 0.75f}, 4.0f);
    // Each look carries its own trigger box, so only one should be active at a time; a new zone
    // begins with the checkpoint look.
    zone->_zoneFinishTransform->GetGameObject().SetActive(false);
    return zone;
}

engine::TemplatePtr CareerTemplate(const CareerMissionData& data) {
    // The mission data is captured by value because the lambda can run long after the caller's
    // reference has ended.
    return std::make_shared<engine::Template>(Numbered("CareerMission ", data.id), [data](GameObject& root) {
        auto* mission = root.AddComponent<MissionTimeAttack>();
        mission->_waypointCircuit = root.AddComponent<WaypointCircuit>();
        GameObject* spawn = GameObject::Create("SpawnPoint", &root.GetTransform());
        spawn->GetTransform().SetPositionAndRotation(data.start.position,
                                                     engine::EulerToQuat({0.0f, data.start.heading, 0.0f}));
        // Tasks are appended in checkpoint order, and MissionTimeAttack walks _tasks by index, so
        // this order is the driving order.
        for (std::size_t k = 0; k < data.checkpoints.size(); ++k) {
            const CheckpointData& cp = data.checkpoints[k];
            GameObject* taskObject = GameObject::Create(Numbered("Task ", static_cast<long long>(k)), &root.GetTransform());
            auto* task = taskObject->AddComponent<TaskTimePoint>();
            task->_typeRace = TypeRaceEnum::TimeAttack;
            task->_timeTask = cp.timeLimit;
            task->_spawnPoints.emplace_back(spawn);
            task->_finishZone = CheckpointZone(taskObject->GetTransform(), Numbered("CheckPoint ", cp.node), cp.position);
            mission->_tasks.emplace_back(task);
        }
    });
}

engine::TemplatePtr FreeRideTemplate() {
    return std::make_shared<engine::Template>("FreeRideMission", [](GameObject& root) {
        auto* mission = root.AddComponent<MissionFreeRide>();
        mission->_waypointCircuit = root.AddComponent<WaypointCircuit>();
        GameObject* taskObject = GameObject::Create("Task", &root.GetTransform());
        auto* task = taskObject->AddComponent<TaskRandomPoint>();
        task->_typeRace = TypeRaceEnum::None;  // free ride: no timer on the HUD
        // The free-ride finish zone gets no look and no trigger box here, and its position is left
        // at the parent's.
        task->_finishZone = GameObject::Create("Finish", &taskObject->GetTransform())->AddComponent<RaceFinishZone>();
        mission->_tasks.emplace_back(task);
    });
}

}  // namespace

std::shared_ptr<const MissionsCityConfig> BuildMissionsCityConfig(const LocationData& city) {
    auto config = std::make_shared<MissionsCityConfig>();
    config->_freeRideMission = FreeRideTemplate();
    for (std::size_t i = 0; i < city.missions.size(); ++i) {
        const CareerMissionData& m = city.missions[i];
        // Missions are looked up by position, so position wins over the stored id: a mission in
        // place 2 with id 5 is reported and built as 2. The city is const, hence the corrected
        // copy.
        if (m.id != static_cast<int>(i)) {
            Log::Error("City " + city.name + ": career mission at position " + std::to_string(i) + " has id " +
                       std::to_string(m.id) + "; its position is used");
        }
        CareerMissionData copy = m;
        copy.id = static_cast<int>(i);
        config->_missions.push_back(CareerTemplate(copy));
    }
    return config;
}

}  // namespace game
