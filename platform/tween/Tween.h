#pragma once
// Handles to tweens and sequences made by a TweenManager (see TweenManager.h for usage).
// A handle is a cheap, copyable, weak reference: once its tween has finished, been killed or
// lost its guard, IsActive() is false and every other call does nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/tween/Ease.h"

namespace tween {

namespace detail {
class Node;
}

// Restart plays every pass from the start; Yoyo plays every other pass backwards, so two
// Yoyo passes go there and back.
enum class LoopType { Restart, Yoyo };

// Which delta of TweenManager::Update drives a tween: game time stops while the game is
// paused (time scale 0), real time does not.
enum class TimeMode { Game, Real };

class Tween {
public:
    Tween() = default;

    bool IsActive() const;   // made and neither finished, killed nor lost its guard
    bool IsPlaying() const;  // active and not paused
    float Duration() const;       // one pass, without the delay
    float TotalDuration() const;  // delay plus every pass; infinity when the loops are endless

    // Setters return the handle for chaining. Timing setters (delay, loops) are refused with a
    // warning once a tween is inside a sequence; configure it before adding it.
    Tween& SetEase(Ease ease);                 // ignored by sequences (their children ease)
    Tween& SetEase(std::string_view easeName);  // unknown names fall back to Linear
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);  // count < 0: endless; 0 acts as 1
    Tween& SetId(int id);
    Tween& SetId(std::string id);
    Tween& SetTarget(const void* target);  // the token KillTarget matches; pointer tweens set it
    Tween& SetUpdate(TimeMode mode);       // ignored inside a sequence: the sequence's mode rules
    Tween& SetRelative(bool relative = true);  // end = start + end (start * end for rotations)

    // Liveness guard: once it reports the target gone the tween stops silently, without
    // touching the target or calling any callback. Checked before every write to the target.
    Tween& SetGuard(std::function<bool()> isAlive);
    Tween& SetGuard(std::weak_ptr<const void> owner);  // alive while the owner is

    Tween& OnStart(std::function<void()> callback);     // once, when the delay has passed
    Tween& OnUpdate(std::function<void()> callback);    // after every change of the value
    Tween& OnComplete(std::function<void()> callback);  // once, when the last pass ends

    void Pause();  // top-level tweens only; a paused tween keeps its place
    void Play();
    // Stops the tween. With complete, it first jumps to its end value (an endless tween to the
    // end of its current pass) and calls OnComplete if that has not run yet.
    void Kill(bool complete = false);

    friend bool operator==(const Tween& a, const Tween& b);

protected:
    explicit Tween(std::weak_ptr<detail::Node> node) : _node(std::move(node)) {}
    std::shared_ptr<detail::Node> Live() const;

    std::weak_ptr<detail::Node> _node;

    friend class TweenManager;
    friend class Sequence;
};

// A timeline of tweens, intervals and callbacks that plays as one tween. Children are placed
// when added; a child's delay and loops are part of its length. Children read their start
// values when the sequence reaches them, so consecutive moves of one property chain up.
// Callbacks (AppendCallback, children's OnComplete) fire only while time moves forward; the
// backward pass of a Yoyo loop only restores values. Only tweens that have not been updated
// yet can be added, and only before the sequence itself has been updated.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);              // at the current end
    Sequence& Join(const Tween& tween);                // with the item added last
    Sequence& Insert(float atTime, const Tween& tween);  // at an absolute time
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

private:
    explicit Sequence(std::weak_ptr<detail::Node> node) : Tween(std::move(node)) {}
    friend class TweenManager;
};

}  // namespace tween
