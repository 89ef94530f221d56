#pragma once
// The root of every location scene: started once the scene has arrived; pauses the game while
// the location's controllers start in their fixed order, then the mission begins.

#include <string>
#include <vector>

#include "game/core/Interfaces.h"
#include "game/core/Singleton.h"

namespace game {

class ZarvicGame : public Singleton<ZarvicGame>, public IGame {
public:
    void StartGame() override;
    void StartRace();
    // Starts or advances the in-game music: each randomly picked track plays three times.
    void PlayMainMusic();

    int StartCount() const { return _startCount; }
    int IndexSound() const { return _indexSound; }

    std::vector<std::string> _mainsAudioClip{"music_drive_1", "music_drive_2", "music_drive_3"};

private:
    int _indexSound = 0;
    int _countPlaySound = 0;
    int _startCount = 0;
    RoutineHandle _musicRoutine;
    Routine NextTrackAfter(float seconds);
};

}  // namespace game
