#pragma once
// Binds a location's mission controller to the race screens of its interface: the HUD's timer
// and progress panels follow the running time attack, the countdown gets the race start, and
// the win screen reads the mission just played. Ads and the progress sinks stay for their own
// owners to bind (RaceHooks::requestInterstitial, RaceHooks::reportWinRace).

namespace game {

class MissionController;
struct LocationInterface;

void BindRaceScreens(MissionController& controller, const LocationInterface& screens);

}  // namespace game
