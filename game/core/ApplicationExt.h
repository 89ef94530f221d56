#pragma once
// The version text shown to players: "test_<version>" in development builds.

#include <string>

#include "game/core/Engine.h"

namespace game {

class ApplicationExt {
public:
    static std::string version() {
        return Application::IsDevelopmentBuild() ? "test_" + Application::Version() : Application::Version();
    }
};

// Keeps the screen awake from its start on.
class Helper : public Component {
public:
    void Start() override { SetSleepTimeout(Application::kNeverSleep); }
    void SetSleepTimeout(int value) { Application::SetSleepTimeout(value); }
};

}  // namespace game
