#pragma once
// The game's scenes in build order: the bootstrap scene, the start scene, "Menu", "Loading",
// then one scene per location of the catalogue.

#include <string>

#include "game/core/Types.h"
#include "platform/engine/SceneManager.h"

namespace game {

struct GameSceneOptions {
    bool clearProfile = false;  // start from the default profile (development builds only)
    std::string openScreen;     // "settings": opened once the menu is up (for screenshots)
    std::string driveLocation;  // "Location2": go straight to that city and drive (development)
    std::string playLocation;   // "Location2": go straight to that city's mission (development)
    TypeModeEnum playMode = TypeModeEnum::FreeRide;
    int playMission = 0;
    bool demo = false;          // the car drives itself
    int cameraView = 0;         // 0 chase, 1 far, 2 bonnet
};

inline constexpr const char* kBootstrapScene = "Bootstrap";
inline constexpr const char* kStartScene = "Start";
inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kLoadingScene = "Loading";

void RegisterGameScenes(engine::SceneManager& scenes, const GameSceneOptions& options = {});

}  // namespace game
