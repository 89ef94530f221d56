#pragma once
// The menu's lobby screens in an empty scene: the profile, the game state manager, a menu root
// with its mission controller, the location controller that hands the catalogue to both
// lobbies, the mission screen, the unlock popup, the top and bottom bars and the toast. The
// catalogues are the game's own unless a test passes its own; a "Loading" scene stands in for
// the level load.

#include <memory>

#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/MainMenuGame.h"
#include "game/gui/CustomToast.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenBottom.h"
#include "game/gui/ScreenTop.h"
#include "game/missions/LocationConfig.h"
#include "game/missions/LocationController.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionsConfig.h"
#include "game/missions/screens/LocationButton.h"
#include "game/missions/screens/LocationThumbnails.h"
#include "game/missions/screens/ScreenLobbyCareer.h"
#include "game/missions/screens/ScreenLobbyFreeRide.h"
#include "game/missions/screens/ScreenMission.h"
#include "game/missions/screens/ScreenPopupUnlockLocation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "tests/support/GameFixture.h"

namespace lobby_test {

class LobbyFixture : public testing_support::GameFixture {
protected:
    LobbyFixture() {
        LoadEmptyScene();
        Eng().Scenes().RegisterScene("Loading", [this](engine::Scene&) { ++levelLoads; });
        dm = game::DataManager::Instance();
        dm->Init("MainProfile", false, std::make_shared<game::DefaultProfile>(), "EN");
        gm = game::GameManager::Instance();
        Frames(1);
    }

    // Builds the menu's screens over these catalogues and hands the locations to the lobbies.
    void BuildMenu(std::shared_ptr<const game::MissionsConfig> missionsConfig = game::MissionsConfig::Load(),
                   std::shared_ptr<const game::LocationConfig> locationConfig = game::LocationConfig::Load()) {
        menu = engine::GameObject::Create("MainMenuGame")->AddComponent<game::MainMenuGame>();
        missions = engine::GameObject::Create("MissionController")->AddComponent<game::MissionController>();
        missions->Init(missionsConfig);
        menu->_missionsConfig = missionsConfig;
        menu->_missionController = missions;

        ui::Canvas* canvas = ui::CreateCanvas("MenuCanvas");
        engine::Transform& root = canvas->GetTransform();
        engine::GameObject* controllerObject = engine::GameObject::Create("GUIController");
        controllerObject->SetActive(false);
        gui = controllerObject->AddComponent<game::GUIController>();
        gui->screensRoot = &canvas->GetGameObject();
        top = game::ScreenTop::Build(root);
        bottom = game::ScreenBottom::Build(root);
        career = game::ScreenLobbyCareer::Build(root);
        freeRide = game::ScreenLobbyFreeRide::Build(root);
        mission = game::ScreenMission::Build(root);
        popup = game::ScreenPopupUnlockLocation::Build(root);
        for (game::GUIScreen* s : std::initializer_list<game::GUIScreen*>{top, bottom, career, freeRide, mission, popup}) {
            gui->currentScreens.emplace_back(s);
        }
        toast = game::CustomToast::Build(root);
        controllerObject->SetActive(true);
        game::RegisterLocationThumbnails(*locationConfig);

        locations = engine::GameObject::Create("LocationController")->AddComponent<game::LocationController>();
        Frames(1);  // the screen manager takes its screens at start
        locations->initLobbyFreeRide = [](game::LocationController& c) {
            game::GUIController::Instance()->FoundScreen<game::ScreenLobbyFreeRide>()->Init(c);
        };
        locations->initLobbyCareer = [](game::LocationController& c) {
            game::GUIController::Instance()->FoundScreen<game::ScreenLobbyCareer>()->Init(c);
        };
        locations->Init(locationConfig);
    }

    // Opens a lobby as the bottom bar does: a full-screen push.
    void Open(game::GUIScreen& lobby) {
        gui->PushScreen(lobby, false);
        Frames(2);
    }

    game::LocationButton* Card(const game::ScreenLobby& lobby, game::TypeLocationEnum location) const {
        for (const auto& b : lobby.locationButtons) {
            if (b && b->TypeLocation() == location) return b.Get();
        }
        return nullptr;
    }

    static bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->ActiveSelf(); }

    game::DataManager* dm = nullptr;
    game::GameManager* gm = nullptr;
    game::MainMenuGame* menu = nullptr;
    game::MissionController* missions = nullptr;
    game::LocationController* locations = nullptr;
    game::GUIController* gui = nullptr;
    game::ScreenTop* top = nullptr;
    game::ScreenBottom* bottom = nullptr;
    game::ScreenLobbyCareer* career = nullptr;
    game::ScreenLobbyFreeRide* freeRide = nullptr;
    game::ScreenMission* mission = nullptr;
    game::ScreenPopupUnlockLocation* popup = nullptr;
    game::CustomToast* toast = nullptr;
    int levelLoads = 0;
};

}  // namespace lobby_test
