/*
 * Drives a countdown bar and its labels from the mission's clock. Init sets the limit and fills
 * the bar, OnTimerChange writes each new time as text at once and hands it to the smoother, and
 * UpdateTimer moves the bar towards it frame by frame. The limit in timeEnd is what the bar's
 * share is divided by, so it has to be set before the bar can move.
 */
#include "game/missions/screens/TimerViewer.h"

#include <algorithm>
#include <cmath>

#include "game/missions/screens/ScreenParts.h"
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
    // Taking off a millisecond before rounding up keeps float noise from adding a second: 60.0005
    // still reads 1:00, and so does 59.2. Times below zero read 0:00.
    const int total = std::max(0, static_cast<int>(std::ceil(seconds - 1e-3f)));
    const int rest = total % 60;
    return std::to_string(total / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

std::string TimerViewer::DistanceText(float metres) {
    // The unit is chosen after rounding, so 994 m reads as 990 m, while 996 m rounds to 100 tens
    // and goes on to the kilometre text as 1 and 0.
    const long tens = std::lround(std::max(metres, 0.0f) / 10.0f);
    if (tens < 100) return screens::FormatWith(screens::Text("distance_m"), std::to_string(tens * 10));
    const long tenths = std::lround(std::max(metres, 0.0f) / 100.0f);
    std::string text = screens::Text("distance_km");
    const auto put = [&text](const std::string& mark, const std::string& value) {
        if (const auto pos = text.find(mark); pos != std::string::npos) text.replace(pos, mark.size(), value);
    };
    put("{0}", std::to_string(tenths / 10));
    put("{1}", std::to_string(tenths % 10));
    return text;
}

void TimerViewer::SetDistance(std::optional<float> metres) {
    ui::Label* l = distanceText.Get();
    if (!l) return;
    // The text is made only when the figure changes: texts are looked up and laid out anew.
    const float m = metres ? std::max(*metres, 0.0f) : 0.0f;
    const long tens = std::lround(m / 10.0f);
    // One number stands for the text: 990 m gives 99 and 1240 m gives 100012, the offset keeping
    // tens of metres and tenths of a kilometre from colliding.
    const long shown = !metres ? -1 : tens < 100 ? tens : 100000 + std::lround(m / 100.0f);
    if (shown == _distanceShown) return;
    _distanceShown = shown;
    l->SetText(metres ? DistanceText(m) : std::string());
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
    // The fill is looked up and coloured only when the share crosses the threshold, for a 40 s
    // limit at 10 s. A refilled bar crosses back and regains its normal colour.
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
    // Emptied so that a second call does not unregister again.
    _unregister = {};
}

}  // namespace game
