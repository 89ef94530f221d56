#include "game/core/GameScenes.h"

#include "game/achievements/AchievementConfig.h"
#include "game/ads/Bootstrapper.h"
#include "game/core/LoadingScenes.h"
#include "game/core/MainMenuGame.h"
#include "game/core/ManagersCreator.h"
#include "game/core/LocationScene.h"
#include "game/core/ZarvicGame.h"
#include "game/gui/MenuBackdrop.h"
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
        root->SetActive(false);
        GameObject* panel = GameObject::Create("PanelBack", &root->GetTransform());
        panel->SetActive(false);
        auto* loading = root->AddComponent<LoadingStartScene>();
        loading->_panelBack = panel;
        root->SetActive(true);
    });
    scenes.RegisterScene(kMenuScene, [options](Scene&) {
        GameObject* creator = GameObject::Create("ManagersCreator");
        creator->SetActive(false);
        auto* mc = creator->AddComponent<ManagersCreator>();
        mc->_clearProfile = options.clearProfile;
        mc->_defaultProfile = DefaultProfile::Load();
        mc->_achievementConfig = AchievementConfig::Load();
        creator->SetActive(true);
        auto* menu = GameObject::Create("MainMenuGame")->AddComponent<MainMenuGame>();
        menu->openScreenOnStart = options.openScreen;
        menu->driveLocationOnStart = options.driveLocation.empty() ? options.playLocation : options.driveLocation;
        menu->playModeOnStart = options.playMode;
        menu->playMissionOnStart = options.playMission;
        menu->_experienceController = GameObject::Create("ExperienceController")->AddComponent<ExperienceController>();
        menu->_experienceConfig = ExperienceConfig::Load();
        menu->_rankIconsConfig = RankIconsConfig::Load();
        menu->_missionsConfig = MissionsConfig::Load();
        menu->_missionController = GameObject::Create("MissionController")->AddComponent<MissionController>();
        GameObject::Create("MenuBackdrop")->AddComponent<MenuBackdrop>();
        BuildMenuInterface();
    });
    const auto locations = LocationConfig::Load();
    scenes.RegisterScene(kLoadingScene, [locations](Scene&) {
        GameObject* root = GameObject::Create("LoadingScene");
        root->SetActive(false);
        GameObject* panel = GameObject::Create("PanelBack", &root->GetTransform());
        auto* loading = root->AddComponent<LoadingScene>();
        loading->_panelBack = panel;
        loading->_locationConfig = locations;
        root->SetActive(true);
    });
    for (const LocationInformation& info : locations->_locationInformations) {
        if (info._sceneLocation.empty() || scenes.HasScene(info._sceneLocation)) continue;
        LocationSceneOptions locationOptions;
        locationOptions.driveWithoutMission = !options.driveLocation.empty();
        locationOptions.autopilot = options.demo;
        locationOptions.keepFuelled = options.demo;
        locationOptions.cameraView = options.cameraView;
        scenes.RegisterScene(info._sceneLocation, [info, locations, locationOptions](Scene& scene) {
            BuildLocationScene(scene, info, locations, locationOptions);
        });
    }
}

}  // namespace game
