#include "game/core/ZarvicGame.h"

#include "game/core/GameManager.h"
#include "game/core/SoundBridge.h"
#include "platform/engine/Random.h"

namespace game {

void ZarvicGame::StartGame() {
    ++_startCount;
    _countPlaySound = 0;
    GameManager* gm = GameManager::Instance();
    gm->SetStateGame(StateGameEnum::Pause);
    if (gm->CurrentTypeLocation() == TypeLocationEnum::None) gm->SetLocation(TypeLocationEnum::Location1);
    // Experience, daily quests, missions, city, traffic and the car controller start here, in
    // that order, as they arrive; then the mission starts.
}

void ZarvicGame::StartRace() { GameManager::Instance()->SetStateGame(StateGameEnum::Game); }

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
