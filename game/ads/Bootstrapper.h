#pragma once
// The root of the first scene: starts the advertising behind a loading bar, then loads the
// next scene in the build order. Its config can skip straight to the next scene.

#include <memory>

#include "game/core/Engine.h"

namespace game {

struct BootstrapperConfig {
    bool _skipBootstrapperScene = false;
    bool _initializeAdsWithFakeLoading = true;
    bool SkipBootstrapperScene() const { return _skipBootstrapperScene; }
    bool InitializeAdsWithFakeLoading() const { return _initializeAdsWithFakeLoading; }
    static std::shared_ptr<const BootstrapperConfig> Load();
};

class Bootstrapper : public Component {
public:
    void Start() override;
    std::shared_ptr<const BootstrapperConfig> _bootstrapperConfig;

private:
    Routine Run();
    void LoadNextScene();
};

}  // namespace game
