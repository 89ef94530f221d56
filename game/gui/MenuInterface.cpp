/*
 * Puts the menu together from the top down. BuildMenuScene fills the root with configs, then with
 * controllers, adds the backdrop and ends by calling BuildMenuInterface, which creates the canvas,
 * builds the screens under it and lists them in the GUIController. The root is the state shared by
 * these steps, so their order matters: the car screen is given the catalogue stored there, and the
 * lobbies are hooked to the location controller found there.
 */
#include "game/gui/MenuInterface.h"

#include "game/car/CarCatalogue.h"
#include "game/car/GarageController.h"
#include "game/car/ShopCarController.h"
#include "game/car/UpgradeController.h"
#include "game/car/screens/ScreenCars.h"
#include "game/car/screens/ScreenPopupAddMoney.h"
#include "game/core/MainMenuGame.h"
#include "game/gui/BackRouter.h"
#include "game/gui/CustomToast.h"
#include "game/gui/GUIController.h"
#include "game/gui/MenuBackdrop.h"
#include "game/gui/ScreenBottom.h"
#include "game/gui/ScreenFakeLoading.h"
#include "game/gui/ScreenPopupQuit.h"
#include "game/gui/ScreenSetting.h"
#include "game/gui/ScreenTop.h"
#include "game/missions/LocationConfig.h"
#include "game/missions/LocationController.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionsConfig.h"
#include "game/missions/screens/LocationThumbnails.h"
#include "game/missions/screens/ScreenLobbyCareer.h"
#include "game/missions/screens/ScreenLobbyFreeRide.h"
#include "game/missions/screens/ScreenMission.h"
#include "game/missions/screens/ScreenPopupUnlockLocation.h"
#include "game/progress/DailyRewardsController.h"
#include "game/progress/ExperienceConfig.h"
#include "game/progress/ExperienceController.h"
#include "game/progress/RankIconsConfig.h"
#include "game/progress/ScreenPopupNewRank.h"
#include "game/quests/DailyQuestManager.h"
#include "game/quests/ScreenDailyQuest.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

namespace game {

// With a null root the whole canvas is still built: the car screen receives a null catalogue and
// the lobby hooks are skipped.
GUIController* BuildMenuInterface(MainMenuGame* root) {
    RegisterLocationThumbnails();
    ui::Canvas* canvas = ui::CreateCanvas("MenuCanvas");
    Transform& parent = canvas->GetTransform();
    GameObject* controllerObject = GameObject::Create("GUIController");
    // Kept inactive until the screen list, BackRouter and NavigationMode are all in place; the
    // last step before returning switches it on.
    controllerObject->SetActive(false);
    auto* gui = controllerObject->AddComponent<GUIController>();
    gui->screensRoot = &canvas->GetGameObject();
    auto add = [gui](GUIScreen* screen) { gui->currentScreens.emplace_back(screen); };
    add(ScreenBottom::Build(parent));
    // Both lobbies are kept under their own types because the hooks below call their Init, which
    // the plain GUIScreen list does not offer.
    ScreenLobbyCareer* career = ScreenLobbyCareer::Build(parent);
    ScreenLobbyFreeRide* freeRide = ScreenLobbyFreeRide::Build(parent);
    add(career);
    add(freeRide);
    add(ScreenMission::Build(parent));
    add(ScreenCars::Build(parent, root ? root->_carsConfig : nullptr));
    add(ScreenDailyQuest::Build(parent));
    add(ScreenTop::Build(parent));
    add(ScreenSetting::Build(parent));
    add(ScreenPopupUnlockLocation::Build(parent));
    add(ScreenPopupAddMoney::Build(parent));
    add(ScreenPopupNewRank::Build(parent));
    add(ScreenPopupQuit::Build(parent));
    add(ScreenFakeLoading::Build(parent, true));  // no bare frame before the root starts
    // The toast is built under the same canvas but not listed in currentScreens, so it is not one
    // of the manager's screens.
    CustomToast::Build(parent);
    if (LocationController* locations = root ? root->GetLocationController() : nullptr) {
        // The hooks are stored in the location controller, so they hold a Ref and test it on each
        // call rather than keep a raw pointer to a lobby that may be gone.
        Ref<ScreenLobbyFreeRide> freeRideRef(freeRide);
        Ref<ScreenLobbyCareer> careerRef(career);
        locations->initLobbyFreeRide = [freeRideRef](LocationController& controller) {
            if (ScreenLobbyFreeRide* lobby = freeRideRef.Get()) lobby->Init(controller);
        };
        locations->initLobbyCareer = [careerRef](LocationController& controller) {
            if (ScreenLobbyCareer* lobby = careerRef.Get()) lobby->Init(controller);
        };
    }
    controllerObject->AddComponent<BackRouter>();
    controllerObject->AddComponent<NavigationMode>();
    controllerObject->SetActive(true);
    return gui;
}

// Takes the location config as an argument and moves it into the root; the other records are
// loaded or created here.
void BuildMenuScene(MainMenuGame& menu, std::shared_ptr<const LocationConfig> locations) {
    GameObject* controllers = GameObject::Create("Controllers");
    Transform& under = controllers->GetTransform();
    auto make = [&under](const char* name) { return GameObject::Create(name, &under); };
    // All configs are stored before the first controller is added, so a component that reads the
    // root while it is being created finds them set.
    menu._carsConfig = CarsConfig::Load();
    menu._carShopConfig = CarShopConfig::Load();
    menu._colorConfig = ColorConfig::Load();
    menu._locationConfig = std::move(locations);
    menu._missionsConfig = MissionsConfig::Load();
    menu._dailyQuestsConfig = std::make_shared<const ConfigDailyQuests>();
    menu._experienceConfig = ExperienceConfig::Load();
    menu._rankIconsConfig = RankIconsConfig::Load();
    menu._garageController = make("GarageController")->AddComponent<GarageController>();
    menu._upgradeController = make("UpgradeController")->AddComponent<UpgradeController>();
    menu._shopCarController = make("ShopCarController")->AddComponent<ShopCarController>();
    menu._locationController = make("LocationController")->AddComponent<LocationController>();
    menu._missionController = make("MissionController")->AddComponent<MissionController>();
    menu._dailyQuestManager = make("DailyQuestManager")->AddComponent<DailyQuestManager>();
    menu._experienceController = make("ExperienceController")->AddComponent<ExperienceController>();
    menu._dailyRewardsController = make("DailyRewardsController")->AddComponent<DailyRewardsController>();
    // Comes after the catalogue and the garage controller, because the backdrop builds the
    // garage's row from both.
    GameObject::Create("MenuBackdrop")->AddComponent<MenuBackdrop>();
    BuildMenuInterface(&menu);
}

}  // namespace game
