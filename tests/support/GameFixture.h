#pragma once
// A headless engine with the game's data: text table and config records from data/, the
// system language pinned to English, and the run-wide state of the menu root reset.

#include <memory>

#include "game/core/PlatformSystems.h"
#include "platform/render/RenderSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

class GameFixture : public EngineFixture {
protected:
    GameFixture();
    ~GameFixture() override;
    // Registers the game's scenes and loads the first one, as the executable does.
    void BootGame(bool clearProfile = false);
    // Runs frames until `done` holds (at most `limit` frames); returns whether it held.
    template <class F>
    bool RunUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // Input as a player gives it, through the event system only. A click presses the primary
    // pointer on the centre of the element's rectangle and releases it there a frame later;
    // false when the element is not active and laid out (nothing is clicked then).
    bool ClickOn(const engine::GameObject& element);
    // A key (or gamepad button) held for one frame, then released for one.
    void PressKey(engine::Key key);
    void PressPad(engine::GamepadButton button);

private:
    std::unique_ptr<game::PlatformSystems> _systems;
    std::unique_ptr<render::RenderSystem> _render;
};

}  // namespace testing_support
