/*
 * Builds a drivable city scene from its location file. The file's data is mirrored into the game's
 * axes first, and the city, the guidance and the mission data are all made from that one mirrored
 * copy. Cameras come next, then the controllers, which are created under an inactive parent, wired
 * to one another and switched on together. The screens are bound to the running controllers, and
 * last of all ZarvicGame receives references to the controllers and the configuration it works
 * with.
 */
#include "game/core/LocationScene.h"

#include "game/achievements/AchievementsController.h"
#include "game/car/Autopilot.h"
#include "game/car/CarController.h"
#include "game/car/CarFactory.h"
#include "game/city/CityController.h"
#include "game/city/CityLayers.h"
#include "game/city/LocationData.h"
#include "game/city/LocationSceneBuilder.h"
#include "game/city/PickupTemplates.h"
#include "game/city/TrafficCars.h"
#include "game/city/TrafficController.h"
#include "game/core/Engine.h"
#include "platform/engine/Input.h"
#include "game/core/Layers.h"
#include "game/core/Names.h"
#include "game/core/ObjectsPool.h"
#include "game/core/ZarvicGame.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionScene.h"
#include "game/missions/RaceScreenBinding.h"
#include "game/missions/screens/LocationInterface.h"
#include "game/missions/MissionsConfig.h"
#include "game/navigation/Guidance.h"
#include "game/navigation/NavPointsBuilder.h"
#include "game/navigation/NavigationController.h"
#include "game/progress/ExperienceConfig.h"
#include "game/progress/ExperienceController.h"
#include "game/progress/RankIconsConfig.h"
#include "game/quests/DailyQuestManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shapes.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/WaypointContainer.h"

namespace game {

// C on the keyboard or Y on a gamepad switches the chase camera's view.
class CameraSwitchKey : public Component {
public:
    // Looks for the chase camera on its own object, so it must be added to the object that carries
    // the ChaseCamera. Without one the key does nothing.
    void Update() override {
        const auto& in = engine::Input::State();
        if (in.GetKeyDown(engine::Key::C) || in.GetGamepadButtonDown(engine::GamepadButton::Y)) {
            if (auto* chase = GetComponent<vehicle::ChaseCamera>()) chase->SwitchView();
        }
    }
};

namespace {

// A plain ground to stand on when the city's own surfaces are not built.
void FallbackGround(const LocationData& city) {
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(layers::Ground);
    const glm::vec2 min = city.ground.min, max = city.ground.max;
    // Each side is at least 200: bounds of 120 by 500 give 200 by 500, still centred on the city's
    // bounds.
    const glm::vec2 size = glm::max(max - min, glm::vec2(200.0f));
    const glm::vec2 centre = (min + max) * 0.5f;
    ground->GetTransform().SetPosition({centre.x, -0.5f, centre.y});
    auto* box = ground->AddComponent<physics::BoxCollider>();
    // One unit thick and centred at y = -0.5, so the top face lies at height 0; the visible plane,
    // raised by 0.5 from the same centre, lies there too.
    box->SetSize({size.x, 1.0f, size.y});
    // Without a render system the collider alone is made, which is enough to stand on.
    if (render::RenderSystem* rs = render::RenderSystem::Current()) {
        GameObject* look = GameObject::Create("GroundLook", &ground->GetTransform());
        look->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        auto* r = look->AddComponent<render::MeshRenderer>();
        r->mesh = rs->Mesh("fallback_ground", [size] { return render::shapes::Plane(size.x, size.y, 8, 8); });
        r->material = render::Material({0.36f, 0.42f, 0.33f, 1.0f});
        r->isStatic = true;
    }
}

}  // namespace

void BuildLocationScene(engine::Scene& scene, const LocationInformation& info,
                        std::shared_ptr<const LocationConfig> locations, const LocationSceneOptions& options) {
    // The scene name doubles as the file name: "Location2" reads locations/Location2.json under
    // the data root.
    const std::string file = (Resources::DataRoot() / "locations" / (info._sceneLocation + ".json")).string();
    std::optional<LocationData> loaded = LoadLocationFile(file);
    if (!loaded) {
        Log::Error("Location file " + file + " could not be read; the location is empty");
        // The build goes on with empty data instead of stopping, so the scene still gets its
        // camera, controllers and root, and fallback ground if no colliders come out of it.
        loaded = LocationData{};
    }
    // The city files are right-handed; everything below reads the city in our axes.
    MirrorLocationX(*loaded);
    const LocationData& city = *loaded;
    LocationBuildOptions build;
    // The data has already been mirrored above; a second mirroring would turn it back.
    build.mirrorX = false;
    build.visuals = render::RenderSystem::Current() != nullptr;
    const LocationSceneObjects built = BuildLocationScene(city, scene, build);
    // Cars are placed by a ray cast down onto the Ground layer, so a city without colliders needs
    // a substitute surface on that layer.
    if (built.report.colliders == 0) FallbackGround(city);

    std::vector<Ref<GameObject>> startPoints = built.starts;
    std::vector<Ref<GameObject>> fuelZones = built.fuelZoneObjects;
    std::vector<NavPoint*> navPoints;
    for (const auto& p : built.navPoints) {
        // References whose object is gone are left out, so the navigation controller gets no null
        // points.
        if (p) navPoints.push_back(p.Get());
    }
    for (const auto& route : built.routes) {
        if (!route) continue;
        auto* container = route->AddComponent<vehicle::WaypointContainer>();
        container->closedLoop = true;
    }

    // Catalogue and templates.
    auto cars = CarsConfig::Load();
    MakeCarTemplates(*cars, layers::Player);
    const PickupTemplates pickups = MakePickupTemplates();

    // Cameras: the chase view.
    GameObject* cameraObject = GameObject::Create("MainCamera");
    cameraObject->GetTransform().SetPosition({0.0f, 30.0f, -30.0f});
    auto* camera = cameraObject->AddComponent<render::CameraComponent>();
    // Nothing past the end of the city's fog can be seen.
    camera->camera.farPlane = built.environment.fog.mode == render::FogMode::Off ? 900.0f : built.environment.fog.end + 50.0f;
    // Street furniture and trees are lost in the fog well before the buildings: past a little
    // over half its depth they are left out.
    if (built.environment.fog.mode == render::FogMode::Linear) {
        const render::Fog& fog = built.environment.fog;
        camera->camera.detailLayers = CityLayers::RenderDetail;
        // With fog from 100 to 300 this gives 100 + 0.55 * 200 = 210.
        camera->camera.detailDistance = fog.start + 0.55f * (fog.end - fog.start);
    }
    auto* chase = cameraObject->AddComponent<vehicle::ChaseCamera>();
    // The player's car and the traffic are on layers outside this mask, so the camera's collision
    // test leaves them out.
    chase->collisionMask = physics::LayerBit(layers::Ground) | physics::LayerBit(layers::Buildings);
    // Clamped before the cast so that an out-of-range number still names a view: 7 becomes 2 and
    // -1 becomes 0.
    chase->SetView(static_cast<vehicle::ChaseView>(std::clamp(options.cameraView, 0, 2)));
    cameraObject->AddComponent<CameraSwitchKey>();

    // The controllers of the location root.
    GameObject* controllers = GameObject::Create("Controllers");
    // Everything under this parent is created and wired while it is inactive, so that no
    // controller wakes with half of its references. A new controller belongs here too, with its
    // fields set before the activation below.
    controllers->SetActive(false);
    auto* pool = GameObject::Create("ObjectsPool", &controllers->GetTransform())->AddComponent<ObjectsPool>();
    // The same templates go to the pool and to the traffic controller, so both work from one set
    // of cars. They get the Traffic layer, which keeps them apart from the player's car.
    const auto trafficTemplates = MakeTrafficTemplates(*cars, layers::Traffic);
    pool->poolTypes.push_back({PoolType::NpcVehicle, 1, trafficTemplates});
    pool->disabledRealInstantiate = true;
    auto* carController = GameObject::Create("CarController", &controllers->GetTransform())->AddComponent<CarController>();
    // Casts straight down and returns the distance to the ground, not its height: from 5 units
    // above a street the result is 5. Only the Ground layer counts, so a roof or another car is
    // not taken for the road. No hit within maxDistance gives an empty result, which callers must
    // handle.
    carController->groundProbe = [](const glm::vec3& from, float maxDistance) -> std::optional<float> {
        physics::RaycastHitInfo hit;
        if (!physics::Physics::Raycast(from, {0.0f, -1.0f, 0.0f}, maxDistance, hit, physics::LayerBit(layers::Ground))) {
            return std::nullopt;
        }
        return hit.distance;
    };
    // Held as a tracked reference, because the callback is stored in the car controller and may be
    // called after the camera is gone; it then does nothing.
    Ref<vehicle::ChaseCamera> chaseRef(chase);
    carController->followCar = [chaseRef](Transform& car) {
        if (vehicle::ChaseCamera* c = chaseRef.Get()) c->SetTarget(&car);
    };
    auto* cityController = GameObject::Create("CityController", &controllers->GetTransform())->AddComponent<CityController>();
    cityController->_startPointTransforms = startPoints;
    cityController->_coinsPointTransforms = built.coins;
    cityController->_parkingPointTransforms = built.parkings;
    cityController->_nosPointTransforms = built.nitros;
    cityController->_fuelZone = fuelZones;
    cityController->_coinTemplate = pickups.coin;
    cityController->_parkingTemplate = pickups.parking;
    cityController->_nosTemplate = pickups.nitro;
    cityController->_stationRepairTemplate = pickups.station;
    cityController->carController = carController;
    auto* traffic = GameObject::Create("TrafficController", &controllers->GetTransform())->AddComponent<TrafficController>();
    traffic->_botTemplateList = trafficTemplates;
    traffic->objectsPool = pool;
    traffic->carController = carController;
    // The road graph lives under its controller, which searches its own children.
    GameObject* navigationObject = GameObject::Create("NavigationController", &controllers->GetTransform());
    // Moved under the controller before the activation, so the points are already among its
    // children when it searches them.
    if (GameObject* navRoot = built.navPointsRoot.Get()) navRoot->GetTransform().SetParent(&navigationObject->GetTransform(), true);
    auto* navigation = navigationObject->AddComponent<NavigationController>();
    navigation->Init(navPoints);
    carController->navigation = navigation;  // a tipped or stuck car is put back onto its lanes
    auto* experience = GameObject::Create("ExperienceController", &controllers->GetTransform())->AddComponent<ExperienceController>();
    auto* quests = GameObject::Create("DailyQuestManager", &controllers->GetTransform())->AddComponent<DailyQuestManager>();
    // Progress reports: a level gained and a race won count for the daily quests; a race won
    // also counts towards its achievement (bound below).
    Ref<DailyQuestManager> questsRef(quests);
    // Captures the tracked reference and not the raw pointer, so a report that arrives after the
    // quest manager has gone is dropped.
    experience->SetQuestReport([questsRef](DailyQuestType type, int amount) {
        if (DailyQuestManager* q = questsRef.Get()) q->HandleQuestEvent(type, amount);
    });
    GameObject* missionSpawn = GameObject::Create("PointSpawnMission", &controllers->GetTransform());
    auto* missions = GameObject::Create("MissionController", &controllers->GetTransform())->AddComponent<MissionController>();
    // keepFuelled is read only in this branch, so it has no effect unless the autopilot is on.
    if (options.autopilot) {
        auto* autopilot = GameObject::Create("Autopilot", &controllers->GetTransform())->AddComponent<Autopilot>();
        autopilot->carController = carController;
        autopilot->keepFuelled = options.keepFuelled;
    }
    // The children wake here, with the references set above in place. The screens and the win
    // report are attached afterwards, to controllers that are already active.
    controllers->SetActive(true);

    // The interface: HUD with the map, countdown, pause, win, fail and the popups.
    const LocationInterface screens = BuildLocationInterface();
    ConnectLocationInterface(screens, *carController, cityController);
    BindRaceScreens(*missions, screens);
    // One win makes two reports of amount 1. The quest report is skipped when its manager is gone;
    // the achievement is counted either way.
    missions->hooks.reportWinRace = [questsRef] {
        if (DailyQuestManager* q = questsRef.Get()) q->HandleQuestEvent(DailyQuestType::WinRace, 1);
        AchievementsController::Instance()->Increment(StatisticValues::WinFirstRace, 1);
    };
    // Where to go: the beacon over the goal, the route on the road and on the map.
    AddGuidance(city, *missions, *carController, *cameraObject, screens, carController->groundProbe);

    // Created last, when the controllers it is given exist and the screens are bound.
    auto* root = GameObject::Create("ZarvicGame")->AddComponent<ZarvicGame>();
    // This is the last use of the parameter, so the shared pointer is moved and not copied.
    root->_locationConfig = std::move(locations);
    // The same catalogue object that the car and traffic templates were made with, not a fresh
    // load.
    root->_carsConfig = cars;
    root->_colorConfig = ColorConfig::Load();
    root->_experienceConfig = ExperienceConfig::Load();
    root->_rankIconsConfig = RankIconsConfig::Load();
    root->_carController = carController;
    root->_cityController = cityController;
    root->_navigationController = navigation;
    root->_experienceController = experience;
    root->_dailyQuestManager = quests;
    root->_dailyQuestsConfig = std::make_shared<const ConfigDailyQuests>();
    root->_objectsPool = pool;
    root->_trafficController = traffic;
    root->_pointSpawnMission = missionSpawn;
    // True only for the first city load of a run started with driveLocation; RegisterGameScenes
    // decides it for each load.
    root->driveWithoutMission = options.driveWithoutMission;
    root->_missionController = missions;
    root->_missionsConfig = MissionsConfig::Load();
    // Made from the mirrored data, so mission positions use the same axes as the streets built
    // above.
    root->_missionsCityConfig = BuildMissionsCityConfig(city);
}

}  // namespace game
