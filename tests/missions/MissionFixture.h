/*
 * Sets up the world the mission tests share and gives them the steps to play it. The constructor
 * builds the road graph, car, city and mission controller, and last the root that points to them
 * all. StartLocation passes mode and index to the game manager and starts the root, and the
 * request for the start screen leaves a callback in startRace. EndCountdown runs that callback,
 * after which ReachCheckpoint and Seconds move the race on. Outcomes come back through the hooks
 * as counters, while the accessors ask the controllers for the current mission, car and zone on
 * each call.
 */
#pragma once
// A small location in a headless engine: a straight two-way street of road points every 50 m
// along +X (0 ... 1000) and one unreachable point far away, a city with a start point at the
// street's west end and coins along it, the test car with a progress tracker, and the location
// root with its mission controller. The missions come from a city record made here and go
// through the same template builder the location scenes use.

#include <memory>
#include <string>
#include <vector>

#include "game/car/CarController.h"
#include "game/city/CityController.h"
#include "game/city/LocationData.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/ZarvicGame.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionScene.h"
#include "game/missions/MissionTimeAttack.h"
#include "game/missions/ProgressTracker.h"
#include "game/missions/RaceCheckPointZone.h"
#include "game/missions/Statistics.h"
#include "game/missions/Task.h"
#include "game/missions/WaypointCircuit.h"
#include "game/missions/ZonePoint.h"
#include "game/navigation/NavPointsBuilder.h"
#include "game/navigation/NavigationController.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestCar.h"

namespace missions_test {

using namespace game;

// Becomes the last road point, index 21, with no links to or from the street, so no route leads
// here.
inline constexpr glm::vec3 kIsland{500.0f, 0.0f, 5000.0f};

// A career mission starting at the street's west end with checkpoints at the given x and limits.
inline CareerMissionData Career(int id, const std::vector<std::pair<glm::vec3, float>>& checkpoints) {
    // Reward, experience and title all follow from the id: id 2 gives 300, 30 and
    // mission_test_3_title.
    CareerMissionData m;
    m.id = id;
    m.titleKey = "mission_test_" + std::to_string(id + 1) + "_title";
    m.reward = 100 * (id + 1);
    m.xp = 10 * (id + 1);
    m.start.position = {0.0f, 0.0f, 0.0f};
    m.start.heading = 90.0f;
    for (const auto& [position, limit] : checkpoints) {
        CheckpointData cp;
        // Street points lie every 50 from x 0, so x divided by 50 is the index of the road point:
        // 400 gives 8.
        cp.node = static_cast<int>(position.x / 50.0f);
        cp.position = position;
        cp.timeLimit = limit;
        m.checkpoints.push_back(cp);
    }
    return m;
}

// Google Test makes a new fixture object for each test, so the scene is built again and the
// counters start from 0 every time.
class MissionFixture : public testing_support::GameFixture {
protected:
    MissionFixture() {
        LoadEmptyScene();
        gm = GameManager::Instance();
        gm->SetLocation(TypeLocationEnum::Location1);
        dm = DataManager::Instance();
        dm->Init("MainProfile", false, std::make_shared<DefaultProfile>(), "EN");
        Frames(1);

        city.location = 1;
        city.name = "Testville";
        // Mission 0 is the usual race with two checkpoints, mission 1 has its second checkpoint on
        // the island where no route goes, and mission 2 has three equal legs, which keeps the
        // progress sums simple.
        city.missions = {Career(0, {{{400, 0, 0}, 30.0f}, {{800, 0, 0}, 20.0f}}),
                         Career(1, {{{300, 0, 0}, 30.0f}, {kIsland, 30.0f}}),
                         Career(2, {{{200, 0, 0}, 10.0f}, {{400, 0, 0}, 10.0f}, {{600, 0, 0}, 10.0f}})};
        catalogue = std::make_shared<MissionsConfig>();
        // Made from the same record as the default templates, so an index means the same mission
        // in both.
        catalogue->_missionData.push_back(MissionData::FromLocation(city));

        GameObject* controllers = GameObject::Create("Controllers");
        navigation = GameObject::Create("Navigation", &controllers->GetTransform())->AddComponent<NavigationController>();
        std::vector<glm::vec3> positions;
        std::vector<std::vector<int>> links;
        // Point i stands at x = 50 * i and links to its neighbours in both directions. The ends
        // have one link each: 0 to 1, and 20 to 19.
        for (int i = 0; i <= 20; ++i) {
            positions.push_back({i * 50.0f, 0.0f, 0.0f});
            std::vector<int> l;
            if (i > 0) l.push_back(i - 1);
            if (i < 20) l.push_back(i + 1);
            links.push_back(l);
        }
        // Positions and links are matched by index, so the island needs an entry in both lists,
        // and its own list is empty.
        positions.push_back(kIsland);
        links.push_back({});
        navigation->Init(NavPointsBuilder::Build(navigation->GetTransform(), positions, links));

        auto cars = std::make_shared<CarsConfig>();
        cars->_informationCars.push_back({TrackedCar()});
        carController = GameObject::Create("CarController", &controllers->GetTransform())->AddComponent<CarController>();
        cityController = GameObject::Create("City", &controllers->GetTransform())->AddComponent<CityController>();
        cityController->carController = carController;
        // Left at the origin, which is also where the missions made by Career start.
        GameObject* start = GameObject::Create("StartPoint 0");
        cityController->_startPointTransforms.emplace_back(start);
        for (int i = 0; i < 4; ++i) {
            GameObject* p = GameObject::Create("CoinPoint " + std::to_string(i));
            // Gives x 300, 500, 700 and 900, each of them on a road point.
            p->GetTransform().SetPosition({300.0f + 200.0f * i, 0.0f, 0.0f});
            cityController->_coinsPointTransforms.emplace_back(p);
        }
        cityController->_maxCoinInCity = 4;
        cityController->_coinTemplate = std::make_shared<engine::Template>("Coin", [](GameObject& root) {
            root.AddComponent<CoinObject>();
        });
        missionController = GameObject::Create("MissionController", &controllers->GetTransform())->AddComponent<MissionController>();
        // The hooks are bound before the root exists, so no call made on its behalf can be missed.
        BindHooks();

        // The root gets its configs and controllers here, but the mission templates are left to
        // StartLocation, so a test can change the city or pass its own templates first.
        root = GameObject::Create("ZarvicGame")->AddComponent<ZarvicGame>();
        root->_carsConfig = cars;
        root->_colorConfig = ColorConfig::Load();
        auto locations = std::make_shared<LocationConfig>();
        locations->_locationInformations.push_back({TypeLocationEnum::Location1, "location1_name", "", "Test"});
        root->_locationConfig = locations;
        root->_missionsConfig = catalogue;
        root->_carController = carController;
        root->_cityController = cityController;
        root->_navigationController = navigation;
        root->_missionController = missionController;
        root->_pointSpawnMission = GameObject::Create("PointSpawnMission", &controllers->GetTransform());
        Frames(1);
    }

    // The test car with a race record and a progress tracker, as the real cars carry.
    static std::shared_ptr<CarMainParameters> TrackedCar() {
        auto p = testing_support::MakeTestCarParameters();
        auto base = p->_carTemplate;
        // The old template is captured by value, which keeps it alive after the new one takes its
        // place in the parameters. It has to be built first, because the view fetched next comes
        // from it.
        p->_carTemplate = std::make_shared<engine::Template>("TestCar", [base](GameObject& car) {
            base->Build(car);
            auto* view = car.GetComponent<CarView>();
            view->_statistics = car.AddComponent<Statistics>();
            view->_progressTracker = car.AddComponent<ProgressTracker>();
        });
        return p;
    }

    void BindHooks() {
        RaceHooks& h = missionController->hooks;
        // The callback is stored instead of run, which holds the race at the start line until
        // EndCountdown.
        h.showStartRace = [this](std::function<void()> start) { startRace = std::move(start); };
        h.showWin = [this] { ++wins; };
        h.showFail = [this] { ++fails; };
        h.showTimer = [this](bool on) { timerShown = on; };
        h.reportWinRace = [this] { ++wonRaceReports; };
        h.requestInterstitial = [this] { ++interstitials; };
    }

    // Starts the location as the root does, with the given mode and mission.
    void StartLocation(TypeModeEnum mode, int index, std::shared_ptr<const MissionsCityConfig> missions = nullptr) {
        // Mode and index are set first, because they decide which mission the root starts.
        gm->SetGameMode(mode);
        gm->SetIndexMission(index);
        // Without a given config the templates are built from the city as it is now, so earlier
        // changes to it count. The catalogue was made in the constructor and does not follow them.
        root->_missionsCityConfig = missions ? std::move(missions) : BuildMissionsCityConfig(city);
        root->StartGame();
        Frames(1);
    }
    // The start screen's countdown has ended.
    void EndCountdown() {
        // Google Test's fatal assertions need a void function, and on failure they leave this
        // helper only, not the test that called it.
        ASSERT_TRUE(startRace) << "the start-race screen was never shown";
        startRace();
        Frames(1);
    }

    Mission* Current() const { return missionController->CurrentMission(); }
    // Null for a plain mission as well as for none, so a test can use it to tell the two mission
    // types apart.
    MissionTimeAttack* TimeAttack() const { return dynamic_cast<MissionTimeAttack*>(Current()); }
    CarView* Car() const { return carController->CurrentCarView(); }
    testing_support::FakeCarComponent* Fake() const { return testing_support::FakeOf(Car()); }
    ProgressTracker* Tracker() const { return dynamic_cast<ProgressTracker*>(carController->CurrentCarProgressTracker()); }
    // Null when there is no mission, no current task, or a finish zone of another type.
    RaceCheckPointZone* CurrentZone() const {
        Task* task = Current() ? Current()->CurrentTask() : nullptr;
        return task ? dynamic_cast<RaceCheckPointZone*>(task->_finishZone.Get()) : nullptr;
    }
    // Picks the finish look if it exists and is active, otherwise the checkpoint look whatever its
    // state. Arrivals are sent to the look this returns, which is how the last checkpoint is
    // reached through its finish look.
    ZonePoint* ActiveLook(RaceCheckPointZone& zone) const {
        ZonePoint* finish = zone._zoneFinishTransform.Get();
        return finish && finish->GetGameObject().ActiveSelf() ? finish : zone._zoneCheckPointTransform.Get();
    }
    // The player's car drives into the current checkpoint.
    void ReachCheckpoint() {
        RaceCheckPointZone* zone = CurrentZone();
        ASSERT_NE(zone, nullptr);
        // The position is set before the trigger fires, because the arrival can start the next
        // task at once and its route is laid from where the car stands.
        Car()->GetTransform().SetPosition(zone->GetTransform().Position());
        ActiveLook(*zone)->OnTriggerEnter(*Fake());
    }
    // Counts 60 frames to a second. Adding 0.5 before the cast rounds to the nearest frame, so 1.5
    // gives 90 and a product slightly below a whole number does not lose one.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    GameManager* gm = nullptr;
    DataManager* dm = nullptr;
    // Source of both the catalogue and the default templates.
    LocationData city;
    std::shared_ptr<MissionsConfig> catalogue;
    NavigationController* navigation = nullptr;
    CarController* carController = nullptr;
    CityController* cityController = nullptr;
    MissionController* missionController = nullptr;
    ZarvicGame* root = nullptr;

    // Empty until the start screen is asked for, which is what EndCountdown checks before calling
    // it.
    std::function<void()> startRace;
    // Running totals over the whole test; StartLocation does not reset them.
    int wins = 0, fails = 0, wonRaceReports = 0, interstitials = 0;
    // Begins as true, so a false seen by a test shows that the hook was called.
    bool timerShown = true;
};

}  // namespace missions_test
