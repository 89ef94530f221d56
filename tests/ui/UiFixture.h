#pragma once
// A headless engine with an empty scene, an event system and a 1280 x 720 screen, for the
// interface tests. Pointer helpers take interface pixels (the same as window pixels here).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace engine {
class GameObject;
}

namespace ui_test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture();
    ~UiFixture() override;

    engine::Engine& Eng() { return *_engine; }
    engine::InputState& In() { return _engine->GetInput(); }
    ui::EventSystem& Events() { return *_events; }
    void Frames(int n = 1) { _engine->RunFrames(n); }
    void SetScreen(glm::ivec2 pixels);

    // A canvas on a new root object.
    ui::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0);
    // A child with a rect transform placed by anchor point, position and size.
    engine::GameObject& MakeRect(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                                 glm::vec2 position, glm::vec2 size);

    void MoveTo(glm::vec2 pixel);
    void Press(glm::vec2 pixel);    // moves there, presses, runs a frame
    void Release(glm::vec2 pixel);  // moves there, releases, runs a frame
    void Click(glm::vec2 pixel) { Press(pixel), Release(pixel); }
    void Tap(engine::Key key);      // down for one frame, then up

    int LogContaining(std::string_view fragment) const { return _capture->CountContaining(fragment); }

private:
    std::unique_ptr<engine::ScopedLogCapture> _capture;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<ui::EventSystem> _events;
};

}  // namespace ui_test
