/*
 * Shows progress as a whole percentage on a label: OnProgressChange only sets the goal, and the
 * per-frame UpdateProgress moves towards it and rewrites the label when the smoothed value has
 * changed.
 */
#include "game/missions/screens/ProgressViewer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/Label.h"

namespace game {

std::string ProgressViewer::ProgressText(float progress) {
    // Truncating, not rounding, makes 99.9 read "99%", so "100%" appears only once the value
    // reaches 100; -3 reads "0%".
    const int value = std::clamp(static_cast<int>(std::trunc(progress)), 0, 100);
    return std::to_string(value) + "%";
}

void ProgressViewer::Init(std::function<void()> unregister) {
    if (_unregister && unregister) _unregister();
    _unregister = std::move(unregister);
    smoothFloatChanger.Init(0.0f);
    Show();
}

void ProgressViewer::OnProgressChange(float progress) { smoothFloatChanger.SetNewValue(progress); }

void ProgressViewer::UpdateProgress() {
    if (smoothFloatChanger.UpdateValue()) Show();
}

void ProgressViewer::Show() {
    if (ui::Label* l = progressText.Get()) l->SetText(ProgressText(smoothFloatChanger.CurValue()));
}

void ProgressViewer::OnDestroy() {
    if (_unregister) _unregister();
    _unregister = {};
}

}  // namespace game
