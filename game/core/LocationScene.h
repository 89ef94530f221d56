#pragma once
// Builds a location scene from its city file: the city itself, its points, the controllers of
// the location root in their places, the cameras, and the root.

#include <memory>
#include <string>

#include "game/missions/LocationConfig.h"

namespace engine {
class Scene;
}

namespace game {

struct LocationSceneOptions {
    bool driveWithoutMission = false;  // development drive: free ride without a mission
    bool autopilot = false;            // the player's car drives itself (demo, tests)
    bool keepFuelled = false;          // and fills its tank up before it runs dry (demo)
    int cameraView = 0;                // 0 chase, 1 far, 2 bonnet
};

void BuildLocationScene(engine::Scene& scene, const LocationInformation& info,
                        std::shared_ptr<const LocationConfig> locations, const LocationSceneOptions& options);

}  // namespace game
