#pragma once
// What the race logic asks of the race screens, the ads and the progress sinks. The in-game
// root's mission controller holds one set; the scene builder binds each to its screen or
// service. An unbound hook is skipped, except where its comment gives a stand-in.

#include <functional>

namespace game {

class MissionTimeAttack;

struct RaceHooks {
    // The game HUD: progress panel on the mission, timer panel on the mission, timer panel on/off.
    std::function<void(MissionTimeAttack& mission)> initProgress;
    std::function<void(MissionTimeAttack& mission)> initTimer;
    std::function<void(bool isOn)> showTimer;
    // End of the first fake loading: hand `startRace` to the start-race screen as its start
    // action, show it and the HUD (neither hiding others). Unbound: the race starts at once.
    std::function<void(std::function<void()> startRace)> showStartRace;
    // An interstitial of the ordinary kind.
    std::function<void()> requestInterstitial;
    // The win screen's Init and show; the fail screen's show (neither hiding others).
    std::function<void()> showWin;
    std::function<void()> showFail;
    // A won race: daily quest WinRace +1 and statistic WinFirstRace +1.
    std::function<void()> reportWinRace;
};

}  // namespace game
