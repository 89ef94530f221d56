/*
 * Registers a builder for each scene of the game; the lambdas do their work when a scene is loaded
 * and can run again on later loads. The location catalogue is loaded once and shared by the menu,
 * loading and city scenes. Two shared flags carry the one-time development options from load to
 * load: the first menu build and the first city build use them up.
 */
#include "game/core/GameScenes.h"

#include "game/achievements/AchievementConfig.h"
#include "game/ads/Bootstrapper.h"
#include "game/core/LoadingScenes.h"
#include "game/core/MainMenuGame.h"
#include "game/core/ManagersCreator.h"
#include "game/core/LocationScene.h"
#include "game/core/ZarvicGame.h"
#include "game/progress/ExperienceConfig.h"
#include "game/progress/ExperienceController.h"
#include "game/progress/RankIconsConfig.h"
#include "game/gui/MenuInterface.h"
#include "game/missions/LocationConfig.h"
#include "game/missions/MissionController.h"
#include "game/missions/MissionsConfig.h"

namespace game {

void RegisterGameScenes(engine::SceneManager& scenes, const GameSceneOptions& options) {
    scenes.RegisterScene(kBootstrapScene, [](Scene&) {
        auto* b = GameObject::Create("Bootstrapper")->AddComponent<Bootstrapper>();
        b->_bootstrapperConfig = BootstrapperConfig::Load();
    });
    scenes.RegisterScene(kStartScene, [](Scene&) {
        GameObject* root = GameObject::Create("LoadingStartScene");
        // The root stays inactive until the panel is assigned, because LoadingStartScene::Awake
        // reads _panelBack to switch the panel on.
        root->SetActive(false);
        GameObject* panel = GameObject::Create("PanelBack", &root->GetTransform());
        panel->SetActive(false);
        auto* loading = root->AddComponent<LoadingStartScene>();
        loading->_panelBack = panel;
        root->SetActive(true);
    });
    // Development options apply to the first menu entry only: later entries (Menu, Next, a
    // mission that could not be played) reach the menu itself.
    auto firstMenu = std::make_shared<bool>(true);
    const auto locations = LocationConfig::Load();
    // The options are captured by value, since the caller's object may be gone by the time the
    // scene is built.
    scenes.RegisterScene(kMenuScene, [options, firstMenu, locations](Scene&) {
        GameObject* creator = GameObject::Create("ManagersCreator");
        creator->SetActive(false);
        auto* mc = creator->AddComponent<ManagersCreator>();
        mc->_clearProfile = options.clearProfile;
        mc->_defaultProfile = DefaultProfile::Load();
        mc->_achievementConfig = AchievementConfig::Load();
        creator->SetActive(true);
        auto* menu = GameObject::Create("MainMenuGame")->AddComponent<MainMenuGame>();
        if (*firstMenu) {
            *firstMenu = false;
            menu->openScreenOnStart = options.openScreen;
            // driveLocation wins over playLocation: with only playLocation set to "Location2" the
            // menu gets "Location2"; with both set it gets driveLocation.
            menu->driveLocationOnStart = options.driveLocation.empty() ? options.playLocation : options.driveLocation;
            menu->playModeOnStart = options.playMode;
            menu->playMissionOnStart = options.playMission;
        }
        BuildMenuScene(*menu, locations);
    });
    scenes.RegisterScene(kLoadingScene, [locations](Scene&) {
        GameObject* root = GameObject::Create("LoadingScene");
        root->SetActive(false);
        GameObject* panel = GameObject::Create("PanelBack", &root->GetTransform());
        auto* loading = root->AddComponent<LoadingScene>();
        loading->_panelBack = panel;
        loading->_locationConfig = locations;
        root->SetActive(true);
    });
    // A development drive applies to the first city load only; later loads play the lobby's choice.
    auto pendingDrive = std::make_shared<bool>(!options.driveLocation.empty());
    for (const LocationInformation& info : locations->_locationInformations) {
        // An entry without a scene name has nothing to register. Where two entries name the same
        // scene the first one keeps it, and an entry cannot replace a scene registered above.
        if (info._sceneLocation.empty() || scenes.HasScene(info._sceneLocation)) continue;
        LocationSceneOptions locationOptions;
        locationOptions.autopilot = options.demo;
        locationOptions.keepFuelled = options.demo;
        locationOptions.cameraView = options.cameraView;
        scenes.RegisterScene(info._sceneLocation, [info, locations, locationOptions, pendingDrive](Scene& scene) {
            // The captured options are const inside the lambda and serve every load of this city,
            // so the part that differs from load to load goes into a copy.
            LocationSceneOptions sceneOptions = locationOptions;
            // With driveLocation set, the first city built gets true, whichever city it is, and
            // later ones get false.
            sceneOptions.driveWithoutMission = *pendingDrive;
            *pendingDrive = false;
            BuildLocationScene(scene, info, locations, sceneOptions);
        });
    }
}

}  // namespace game
