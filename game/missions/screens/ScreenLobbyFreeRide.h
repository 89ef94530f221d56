#pragma once
// The free-ride lobby: the cities; an open city chosen shows Play, which fills the tank and
// drives off into it. Hiding it gives the bottom bar its buttons back.

#include "game/missions/screens/ScreenLobby.h"

namespace game {

class ScreenLobbyFreeRide : public ScreenLobby {
public:
    static ScreenLobbyFreeRide* Build(Transform& parent);

    void Hide() override;
    void SelectLocation(TypeLocationEnum location) override;
    void Play() override;

protected:
    bool NeedProgress() const override { return false; }
};

}  // namespace game
