#pragma once
// A short message near the bottom of the screen: it fades in, stays, fades out, then the next
// queued message follows. Runs on real time, so it keeps going while the game is paused. On
// its first activation it builds its own panel and label under its object and anchors itself
// to the bottom centre of its parent; move it afterwards if it should sit elsewhere. It never
// catches the pointer.

#include <deque>
#include <string>

#include "platform/engine/Component.h"

namespace ui {

class CanvasGroup;
class Image;
class Label;

class Toast final : public engine::Component {
public:
    void Show(std::string message);

    float FadeTime() const { return _fadeTime; }
    void SetFadeTime(float seconds) { _fadeTime = seconds; }
    float ShowTime() const { return _showTime; }
    void SetShowTime(float seconds) { _showTime = seconds; }

    bool IsShowing() const { return _showing; }
    const std::string& CurrentMessage() const { return _current; }
    size_t QueuedCount() const { return _queue.size(); }
    float Alpha() const;
    Label* GetLabel() const { return _label; }

    void Awake() override;
    void Update() override;

private:
    void Begin(std::string message);
    void Fit();

    float _fadeTime = 0.2f;
    float _showTime = 2.0f;
    std::deque<std::string> _queue;
    std::string _current;
    bool _showing = false;
    float _time = 0.0f;
    CanvasGroup* _group = nullptr;
    Image* _panel = nullptr;
    Label* _label = nullptr;
};

}  // namespace ui
