#pragma once
// The career lobby: the cities with the missions completed in each; choosing an open city
// goes on to its next mission. While it is the lobby being left for the menu (not for the
// mission screen), hiding it gives the bottom bar its buttons back.

#include <set>

#include "game/missions/screens/ScreenLobby.h"

namespace game {

class ScreenLobbyCareer : public ScreenLobby {
public:
    static ScreenLobbyCareer* Build(Transform& parent);

    void Show() override;
    void Hide() override;
    void SelectLocation(TypeLocationEnum location) override;
    void Play() override;

    bool changeBottom = false;

protected:
    bool NeedProgress() const override { return true; }
    // A city with no career missions, or none in the catalogue, has nothing to offer.
    bool CanOffer(TypeLocationEnum location) override;

private:
    void OpenMission();

    std::set<TypeLocationEnum> _reported;
};

// The bottom bar as the lobbies leave it: buttons back, progress away.
void RestoreBottomBar();

}  // namespace game
