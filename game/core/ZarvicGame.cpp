#include "game/core/ZarvicGame.h"

#include "game/core/GameManager.h"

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

}  // namespace game
