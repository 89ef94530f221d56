#include "game/core/ZarvicGame.h"

#include "game/quests/DailyQuestManager.h"

#include <algorithm>

#include "game/car/CarController.h"
#include "game/city/CityController.h"
#include "game/city/TrafficController.h"
#include "game/core/GameManager.h"
#include "game/core/SoundBridge.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenFakeLoading.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionController.h"
#include "game/missions/Statistics.h"
#include "game/progress/ExperienceController.h"
#include "platform/engine/Random.h"

namespace game {

void ZarvicGame::StartGame() {
    ++_startCount;
    _countPlaySound = 0;
    GameManager* gm = GameManager::Instance();
    gm->SetStateGame(StateGameEnum::Pause);
    if (GUIController::IsAwake() && GUIController::Instance()->FoundScreen<ScreenFakeLoading>()) {
        GUIController::Instance()->ShowScreen<ScreenFakeLoading>(false);
    }
    if (gm->CurrentTypeLocation() == TypeLocationEnum::None) gm->SetLocation(TypeLocationEnum::Location1);
    if (ExperienceController* xp = _experienceController.Get()) xp->Init(_experienceConfig, _rankIconsConfig);
    if (DailyQuestManager* quests = _dailyQuestManager.Get()) quests->Init(_dailyQuestsConfig);
    MissionController* missions = _missionController.Get();
    if (missions) missions->Init(_missionsConfig, _missionsCityConfig);
    if (CityController* city = _cityController.Get()) {
        const LocationInformation* entry = _locationConfig ? _locationConfig->Find(gm->CurrentTypeLocation()) : nullptr;
        if (!entry) {
            Log::Error("The location catalogue has no entry for " + std::string(EnumName(gm->CurrentTypeLocation())) +
                       "; the location does not start");
            return;
        }
        city->Init(*entry);
    }
    if (TrafficController* traffic = _trafficController.Get(); traffic && traffic->GetGameObject().ActiveSelf()) {
        traffic->Init();
    }
    if (CarController* cars = _carController.Get()) cars->Init(_carsConfig, _colorConfig);
    if (driveWithoutMission) {
        DriveWithoutMission();
    } else if (missions) {
        missions->StartMission(gm->TypeMode(), gm->IndexMission());
    } else {
        Log::Error("This location has no mission controller; no mission starts");
    }
}

void ZarvicGame::DriveWithoutMission() {
    CityController* city = _cityController.Get();
    CarController* cars = _carController.Get();
    GameObject* start = city ? city->GetPointStart() : nullptr;
    if (!cars || !start) {
        Log::Error("This location has no start point or car controller; there is nothing to drive");
        return;
    }
    cars->SpawnCar(start->GetTransform(), GameManager::Instance()->TypeMode());
    StartRace();
    PlayMainMusic();
    // No task runs the loading cover here: it just runs out and goes.
    if (GUIController::IsAwake()) {
        if (ScreenFakeLoading* cover = GUIController::Instance()->FoundScreen<ScreenFakeLoading>()) cover->Init({});
    }
}

void ZarvicGame::StartRace() {
    if (CarController* cars = _carController.Get()) cars->StartEngine();
    if (Mission* mission = _missionController ? _missionController->CurrentMission() : nullptr) mission->StartRace();
    GameManager::Instance()->SetStateGame(StateGameEnum::Game);
}

bool ZarvicGame::RaceStarted() const {
    const Mission* mission = _missionController ? _missionController->CurrentMission() : nullptr;
    // The development drive has no mission and races from its first frame.
    return mission ? mission->RaceStarted() : driveWithoutMission;
}

int ZarvicGame::CountLap() const {
    const Mission* mission = _missionController ? _missionController->CurrentMission() : nullptr;
    return mission ? std::max(1, mission->GetMissionInformation()._countLap) : 1;
}

WaypointCircuit* ZarvicGame::GetWaypointCircuit() const {
    const Mission* mission = _missionController ? _missionController->CurrentMission() : nullptr;
    return mission ? mission->GetWaypointCircuit() : nullptr;
}

int ZarvicGame::FinishedRacerCount() const {
    int count = 0;
    if (const CarController* cars = _carController.Get()) {
        for (const Ref<Component>& racer : cars->Racers()) {
            const auto* stats = dynamic_cast<const Statistics*>(racer.Get());
            if (stats && stats->finishedRace) ++count;
        }
    }
    return count;
}

void ZarvicGame::PlayMainMusic() {
    if (_mainsAudioClip.empty()) return;
    if (_countPlaySound < 2) {
        _countPlaySound = 3;
        _indexSound = engine::Random::Range(0, static_cast<int>(_mainsAudioClip.size()));
    } else {
        --_countPlaySound;
    }
    const std::string& clip = _mainsAudioClip[static_cast<std::size_t>(_indexSound)];
    // A track plays a few times in a row: held between its plays, it is made once, not at
    // every repeat. Another track lets the old one go first and is made on the sound library's
    // worker thread (making one takes a frame or so); it starts as soon as it is made, a frame
    // or two into its turn, under its second-long fade-in. The turns keep their own time, so
    // a run with --seed changes tracks at the same frames however long the making takes.
    if (_heldTrackName != clip) {
        _heldTrack.reset();
        _heldTrackName = clip;
    }
    SoundBridge::StopAllMusic();
    if (!_heldTrack) _heldTrack = SoundBridge::PrepareClip(clip);
    SoundBridge::PlayMusicWhenReady(_heldTrack, 1.0f, false, false, 1.0f, 1.0f);
    StopRoutine(_musicRoutine);
    _musicRoutine = StartRoutine(NextTrackAfter(SoundBridge::ClipLength(clip)));
}

Routine ZarvicGame::NextTrackAfter(float seconds) {
    co_await WaitSeconds(seconds);
    PlayMainMusic();
}

}  // namespace game
