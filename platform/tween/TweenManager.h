#pragma once
// Tweening for interface and marker animations: floats, 2/3/4-vectors (colours are RGBA
// vec4) and rotations (quaternions, slerp), eased over time, with delays, loops, ids,
// callbacks and sequences.
//
//   tween::TweenManager& tweens = tween::TweenManager::Instance();
//   // Through a getter/setter pair; the start value is read when the delay has passed.
//   tween::Tween fade = tweens.To<float>([&] { return group.Alpha(); },
//                                        [&](float a) { group.SetAlpha(a); }, 1.0f, 0.25f)
//       .SetEase(tween::Ease::OutBack)
//       .SetTarget(&group)                                  // for KillTarget(&group)
//       .SetGuard([ref] { return ref.IsAlive(); })          // stops silently once it is gone
//       .OnComplete([] { /* exactly once */ });
//   tweens.To(&scale, glm::vec3(1.0f), 0.2f).SetEase("InOutExpo");  // pointer form: target = &scale
//   tweens.To(&alpha, 0.0f, 0.5f).SetLoops(-1, tween::LoopType::Restart).SetId("fuelEmpty");
//   tweens.Kill("fuelEmpty");                 // stop without completing
//   tweens.KillTarget(&group, true);          // jump to the end, OnComplete runs
//
//   tween::Sequence toast = tweens.CreateSequence();
//   toast.Append(tweens.To(&alpha, 1.0f, 0.2f)).AppendInterval(0.8f).Append(tweens.To(&alpha, 0.0f, 0.2f));
//   toast.SetUpdate(tween::TimeMode::Real);   // keeps running while game time is stopped
//
//   tweens.Update(gameDelta, realDelta);      // once a frame, by the frame loop
//
// Timing contract: a tween's clock advances by the delta of its TimeMode on each Update,
// beginning with the first Update after it was made (tweens made inside a callback wait for
// the next Update). When the deltas add up to delay + duration (within a microsecond-scale
// tolerance, so 0.1f steps "add up" to 0.3), the value equals the end value exactly and
// OnComplete has run exactly once; the finished tween is then dropped. Before the delay has
// passed the target is not touched. Killing, creating and completing tweens inside any
// callback is safe. Everything runs on the thread that calls Update.

#include <concepts>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace tween {

namespace detail {
class Node;
class Registry;
}  // namespace detail

template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
                    std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(const T&)>;

class TweenManager {
public:
    // The game's manager; tests make their own instances.
    static TweenManager& Instance();

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // T is taken from the end value: To<float>(...) or pass 1.0f, not 1.0.
    template <Tweenable T>
    Tween To(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, const T& end,
             float duration);
    // Starts from `from` instead of reading the getter (which may then be empty).
    template <Tweenable T>
    Tween FromTo(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, const T& from,
                 const T& end, float duration);
    // Pointer forms; the pointer becomes the tween's target. It must outlive the tween (or set a guard).
    template <Tweenable T>
    Tween To(T* value, const std::type_identity_t<T>& end, float duration);
    template <Tweenable T>
    Tween FromTo(T* value, const std::type_identity_t<T>& from, const std::type_identity_t<T>& end, float duration);

    // Turns through Euler angles (degrees, as glm::eulerAngles orders them) instead of taking
    // the shortest way, so it can turn beyond 360 degrees. The start angles are read from the
    // getter and normalised to [0, 360).
    Tween RotateEuler(Getter<glm::quat> getter, Setter<glm::quat> setter, const glm::vec3& endDegrees,
                      float duration);

    // Calls back once after `delay` seconds (game time unless SetUpdate says otherwise).
    Tween DelayedCall(float delay, std::function<void()> callback);

    Sequence CreateSequence();

    void Update(float gameDelta, float realDelta);

    // These act on top-level tweens (a sequence's children go with their sequence) and return
    // how many were stopped. With complete, each jumps to its end first (see Tween::Kill).
    int Kill(int id, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int KillTarget(const void* target, bool complete = false);
    int KillAll(bool complete = false);

    int ActiveCount() const;  // live top-level tweens and sequences, paused ones included

private:
    Tween Register(const std::shared_ptr<detail::Node>& node);

    std::unique_ptr<detail::Registry> _registry;
};

}  // namespace tween
