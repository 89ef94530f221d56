#include "game/core/ZarvicGame.h"

#include "game/car/CarController.h"
#include "game/city/CityController.h"
#include "game/city/TrafficController.h"
#include "game/core/GameManager.h"
#include "game/core/SoundBridge.h"
#include "game/progress/ExperienceController.h"
#include "platform/engine/Random.h"

namespace game {

void ZarvicGame::StartGame() {
    ++_startCount;
    _countPlaySound = 0;
    GameManager* gm = GameManager::Instance();
    gm->SetStateGame(StateGameEnum::Pause);
    if (gm->CurrentTypeLocation() == TypeLocationEnum::None) gm->SetLocation(TypeLocationEnum::Location1);
    if (ExperienceController* xp = _experienceController.Get()) xp->Init(_experienceConfig, _rankIconsConfig);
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
    if (driveWithoutMission) DriveWithoutMission();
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
}

void ZarvicGame::StartRace() {
    if (CarController* cars = _carController.Get()) cars->StartEngine();
    GameManager::Instance()->SetStateGame(StateGameEnum::Game);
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
    SoundBridge::StopAllMusic();
    SoundBridge::PlayMusic(clip, 1.0f, false, false, 1.0f, 1.0f);
    StopRoutine(_musicRoutine);
    _musicRoutine = StartRoutine(NextTrackAfter(SoundBridge::ClipLength(clip)));
}

Routine ZarvicGame::NextTrackAfter(float seconds) {
    co_await WaitSeconds(seconds);
    PlayMainMusic();
}

}  // namespace game
