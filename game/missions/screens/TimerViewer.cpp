#include "game/missions/screens/TimerViewer.h"

#include "platform/ui/Slider.h"

namespace game {

void TimerViewer::Init(float timeTask, std::function<void()> unregister) {
    if (_unregister && unregister) _unregister();  // a new checkpoint registers again
    _unregister = std::move(unregister);
    timeEnd = timeTask;
    smoothFloatChanger.Init(timeTask);
    if (ui::Slider* s = timerSlider.Get()) s->SetValueWithoutNotify(timeTask > 0.0f ? 1.0f : 0.0f);
}

void TimerViewer::OnTimerChange(float time, float needTime) {
    timeEnd = needTime;
    smoothFloatChanger.SetNewValue(time);
}

void TimerViewer::UpdateTimer() {
    if (!smoothFloatChanger.UpdateValue()) return;
    ui::Slider* s = timerSlider.Get();
    if (!s || timeEnd <= 0.0f) return;  // a limit of 0 would divide by zero
    s->SetValueWithoutNotify(smoothFloatChanger.CurValue() / timeEnd);
}

void TimerViewer::OnDestroy() {
    if (_unregister) _unregister();
    _unregister = {};
}

}  // namespace game
