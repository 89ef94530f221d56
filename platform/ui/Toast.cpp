/*
 * Shows queued messages one at a time by driving the alpha of a CanvasGroup. Awake builds the
 * panel and label, Show either starts a message or queues it, and Begin resets the clock and sizes
 * the box through Fit. Update then moves the clock, sets the fade and, when the time is up, starts
 * the next message itself, so nothing advances unless Update runs.
 */
#include "platform/ui/Toast.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Theme.h"

namespace ui {

namespace {
constexpr float kPaddingX = 44.0f;
constexpr float kPaddingY = 22.0f;
constexpr float kMaxWidth = 1300.0f;
}  // namespace

void Toast::Awake() {
    engine::GameObject& go = GetGameObject();
    RectTransform* rt = RectTransform::Of(go);
    rt->PlaceAt(Anchor::Bottom, {0.0f, -48.0f}, {400.0f, 90.0f});
    // An existing group on the object is reused, and hidden until the first message begins.
    _group = go.GetComponent<CanvasGroup>();
    if (!_group) _group = go.AddComponent<CanvasGroup>();
    _group->SetAlpha(0.0f);
    _group->SetBlocksRaycasts(false);
    _group->SetInteractable(false);

    engine::GameObject* panel = engine::GameObject::Create("Panel", &go.GetTransform());
    RectTransform::Of(*panel)->StretchFill();
    _panel = panel->AddComponent<Image>();
    _panel->SetSprite("rounded:45");
    _panel->SetType(ImageType::Sliced);
    _panel->SetColor(Theme::ToastBackground);
    _panel->SetRaycastTarget(false);

    engine::GameObject* text = engine::GameObject::Create("Text", &go.GetTransform());
    RectTransform::Of(*text)->StretchFill(kPaddingX, kPaddingY, kPaddingX, kPaddingY);
    _label = text->AddComponent<Label>();
    _label->SetFontSize(38.0f);
    _label->SetColor(Theme::TextLight);
    _label->SetAlignment(TextAlignment::MiddleCenter);
}

// The queue has no limit and does not merge equal messages; each gets its full time.
void Toast::Show(std::string message) {
    if (_showing) {
        _queue.push_back(std::move(message));
        return;
    }
    Begin(std::move(message));
}

void Toast::Begin(std::string message) {
    _current = std::move(message);
    _showing = true;
    _time = 0.0f;
    if (_label) _label->SetText(_current);
    Fit();
    if (_group) _group->SetAlpha(0.0f);
}

void Toast::Fit() {
    if (!_label) return;
    // The extra unit keeps rounding from wrapping the last word. The height is then measured at
    // this same width, and the padding added below is what the label's insets take away: text 500
    // wide gives 501, and a box of 589.
    const float width = std::min(kMaxWidth, _label->PreferredWidth() + 1.0f);
    const float height = _label->PreferredHeight(width);
    RectTransform::Of(GetGameObject())->SetSizeDelta({width + 2.0f * kPaddingX, height + 2.0f * kPaddingY});
}

float Toast::Alpha() const { return _group ? _group->Alpha() : 0.0f; }

void Toast::Update() {
    if (!_showing) return;
    _time += engine::Time::UnscaledDeltaTime();
    // Keeps the division defined when the fade time is zero.
    const float fade = std::max(_fadeTime, 1e-4f);
    const float total = 2.0f * _fadeTime + _showTime;
    float alpha = 1.0f;
    // With a fade of 0.2 and a show time of 2, alpha is 0.5 at 0.1 s, 1 from 0.2 to 2.2 s, and 0.5
    // again at 2.3 s.
    if (_time < _fadeTime) {
        alpha = _time / fade;
    } else if (_time > _fadeTime + _showTime) {
        alpha = std::max(0.0f, (total - _time) / fade);
    }
    if (_group) _group->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
    // Sums of frame steps fall a hair short of round totals; a microsecond is close enough.
    if (_time >= total - 1e-6f * std::max(1.0f, total)) {
        _showing = false;
        _current.clear();
        if (_group) _group->SetAlpha(0.0f);
        // Begin restarts the clock at zero, so time overshot by the last message is not taken from
        // the next.
        if (!_queue.empty()) {
            std::string next = std::move(_queue.front());
            _queue.pop_front();
            Begin(std::move(next));
        }
    }
}

}  // namespace ui
