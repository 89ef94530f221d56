#pragma once
// The HUD's progress figure of a time attack: "{0}%" of the route, gliding towards the
// mission's value and never outside 0..100. A plain object held by the race screen.

#include <functional>

#include "game/core/Engine.h"
#include "game/core/SmoothChangers.h"

namespace ui {
class Label;
}

namespace game {

class ProgressViewer {
public:
    void Init(std::function<void()> unregister = {});
    void UpdateProgress();  // once a frame, by the race screen
    void OnProgressChange(float progress);
    void OnDestroy();

    // "{0}%" of a progress value, truncated and kept within 0..100.
    static std::string ProgressText(float progress);

    Ref<ui::Label> progressText;
    SmoothFloatChanger smoothFloatChanger;

private:
    void Show();
    std::function<void()> _unregister;
};

}  // namespace game
