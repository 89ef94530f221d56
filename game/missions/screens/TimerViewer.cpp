#include "game/missions/screens/TimerViewer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Slider.h"

namespace game {
namespace {

constexpr float kLowShare = 0.25f;
constexpr ui::Color kColor = ui::Theme::Accent;
constexpr ui::Color kLowColor = ui::Theme::Danger;

}  // namespace

void TimerViewer::Init(float timeTask, std::function<void()> unregister) {
    if (_unregister && unregister) _unregister();  // a new checkpoint registers again
    _unregister = std::move(unregister);
    timeEnd = timeTask;
    smoothFloatChanger.Init(timeTask);
    if (ui::Slider* s = timerSlider.Get()) s->SetValueWithoutNotify(timeTask > 0.0f ? 1.0f : 0.0f);
    if (ui::Label* l = timerText.Get()) l->SetText(ClockText(timeTask));
}

std::string TimerViewer::ClockText(float seconds) {
    const int total = std::max(0, static_cast<int>(std::ceil(seconds - 1e-3f)));
    const int rest = total % 60;
    return std::to_string(total / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void TimerViewer::OnTimerChange(float time, float needTime) {
    timeEnd = needTime;
    smoothFloatChanger.SetNewValue(time);
    // The clock reads the mission's own seconds; only the bar glides.
    if (ui::Label* l = timerText.Get()) l->SetText(ClockText(time));
}

void TimerViewer::UpdateTimer() {
    if (!smoothFloatChanger.UpdateValue()) return;
    ui::Slider* s = timerSlider.Get();
    if (!s || timeEnd <= 0.0f) return;  // a limit of 0 would divide by zero
    const float share = smoothFloatChanger.CurValue() / timeEnd;
    s->SetValueWithoutNotify(share);
    // The bar turns red for the last quarter of the limit.
    const bool low = share < kLowShare;
    if (low != _low) {
        _low = low;
        if (Transform* fill = s->GetTransform().Find("Fill Area/Fill")) {
            if (auto* image = fill->GetGameObject().GetComponent<ui::Image>()) {
                const ui::Color colour = low ? kLowColor : kColor;
                image->SetColor(colour);
                image->SetGradient(colour * ui::Color(0.85f, 0.8f, 0.8f, 1.0f));
            }
        }
    }
}

void TimerViewer::OnDestroy() {
    if (_unregister) _unregister();
    _unregister = {};
}

}  // namespace game
