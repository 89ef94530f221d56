#include "game/navigation/NavPoint.h"

namespace game {

void NavPoint::SetPlayerReachedFunction(ReachedFunction playerReachedFunc, std::string tag) {
    onPlayerReached = std::move(playerReachedFunc);
    playerTag = std::move(tag);
}

void NavPoint::ClearReachedFunction() { onPlayerReached = nullptr; }

void NavPoint::Start() { GetGameObject().SetLayer(kMissionLayer); }

void NavPoint::OnTriggerEnter(Component& other) {
    GameObject& entered = other.GetGameObject();
    if (playerTag.empty() || !entered.CompareTag(playerTag)) return;
    currentPlayer = &entered;
    // The callback may end tracking, which clears the callback of every point, this one too.
    const ReachedFunction reached = onPlayerReached;
    if (reached) reached(*this);
}

void NavPoint::OnTriggerExit(Component& other) {
    if (currentPlayer.Get() == &other.GetGameObject()) currentPlayer.Reset();
}

}  // namespace game
