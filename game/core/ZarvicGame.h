#pragma once
// The root of every location scene: started once the scene has arrived; pauses the game while
// the location's controllers start in their fixed order, then the mission begins. It is also
// the scene's directory: the controllers are reached through its properties.

#include <memory>
#include <string>
#include <vector>

#include "game/car/CarCatalogue.h"
#include "game/core/Interfaces.h"
#include "game/core/Singleton.h"
#include "game/missions/LocationConfig.h"
#include "game/missions/MissionsCityConfig.h"
#include "game/missions/MissionsConfig.h"
#include "game/missions/ProgressTracker.h"

namespace audio {
class ClipRequest;
}

namespace game {

class CarController;
class CityController;
class ExperienceConfig;
class ConfigDailyQuests;
class DailyQuestManager;
class ExperienceController;
class MissionController;
class NavigationController;
class ObjectsPool;
class RankIconsConfig;
class TrafficController;

// The root also answers the race records' questions about the running mission.
class ZarvicGame : public Singleton<ZarvicGame>, public IGame, public IRaceContext {
public:
    void StartGame() override;
    // The start countdown has ended: engine on, the mission's clocks start, state Game.
    void StartRace();
    // Starts or advances the in-game music: each randomly picked track plays three times.
    void PlayMainMusic();

    MissionController* GetMissionController() const { return _missionController.Get(); }
    CarController* GetCarController() const { return _carController.Get(); }
    CityController* GetCityController() const { return _cityController.Get(); }
    NavigationController* GetNavigationController() const { return _navigationController.Get(); }
    ExperienceController* GetExperienceController() const { return _experienceController.Get(); }
    DailyQuestManager* GetDailyQuestManager() const { return _dailyQuestManager.Get(); }
    ObjectsPool* GetObjectsPool() const { return _objectsPool.Get(); }
    TrafficController* GetTrafficController() const { return _trafficController.Get(); }
    Transform* PointSpawnMission() const { return _pointSpawnMission ? &_pointSpawnMission->GetTransform() : nullptr; }

    bool RaceStarted() const override;
    int CountLap() const override;
    WaypointCircuit* GetWaypointCircuit() const override;
    int FinishedRacerCount() const override;

    int StartCount() const { return _startCount; }
    int IndexSound() const { return _indexSound; }

    // Designer references.
    std::shared_ptr<const LocationConfig> _locationConfig;
    std::shared_ptr<const CarsConfig> _carsConfig;
    std::shared_ptr<const ColorConfig> _colorConfig;
    std::shared_ptr<const ExperienceConfig> _experienceConfig;
    std::shared_ptr<const ConfigDailyQuests> _dailyQuestsConfig;
    std::shared_ptr<const RankIconsConfig> _rankIconsConfig;
    std::shared_ptr<const MissionsConfig> _missionsConfig;
    std::shared_ptr<const MissionsCityConfig> _missionsCityConfig;
    Ref<MissionController> _missionController;
    Ref<CarController> _carController;
    Ref<CityController> _cityController;
    Ref<NavigationController> _navigationController;
    Ref<ExperienceController> _experienceController;
    Ref<DailyQuestManager> _dailyQuestManager;
    Ref<ObjectsPool> _objectsPool;
    Ref<TrafficController> _trafficController;
    Ref<GameObject> _pointSpawnMission;
    std::vector<std::string> _mainsAudioClip{"music_drive_1", "music_drive_2", "music_drive_3"};

    // Development drive: without a mission, the car is placed at a start point and the game runs.
    bool driveWithoutMission = false;

private:
    void DriveWithoutMission();
    int _indexSound = 0;
    int _countPlaySound = 0;
    std::shared_ptr<const audio::ClipRequest> _heldTrack;  // the track playing, kept for its repeats
    std::string _heldTrackName;
    int _startCount = 0;
    RoutineHandle _musicRoutine;
    Routine NextTrackAfter(float seconds);
};

}  // namespace game
