/*
 * Makes tween nodes, hands them to the registry and returns weak handles to them. The To and
 * FromTo forms end in a ValueNode, which fixes its start and end when the delay has passed and
 * then writes an eased mix through the setter at each step; pointer forms wrap the pointer in
 * lambdas, and RotateEuler tweens a vector of angles. Bad arguments give a warning and an empty
 * handle. Update and the Kill calls go straight to the registry, which owns the top-level nodes.
 */
#include "platform/tween/TweenManager.h"

#include <cmath>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "platform/tween/detail/Node.h"
#include "platform/tween/detail/Report.h"

namespace tween {
namespace detail {
namespace {

// a * (1 - t) + b * t gives a at t = 0 and b at t = 1 bit for bit.
template <class T>
T Mix(const T& a, const T& b, float t) {
    return a * (1.0f - t) + b * t;
}

glm::quat Mix(const glm::quat& a, const glm::quat& b, float t) {
    // The ends are returned as given because slerp rounds and may use the negated quaternion to go
    // the short way.
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return glm::slerp(a, b, t);
}

template <class T>
T Offset(const T& start, const T& by) {
    return start + by;
}

// Rotations combine by multiplication; with start on the left, the added turn is made in the
// start's own axes.
glm::quat Offset(const glm::quat& start, const glm::quat& by) { return start * by; }

template <class T>
class ValueNode final : public Node {
public:
    ValueNode(Getter<T> getter, Setter<T> setter, std::optional<T> from, const T& to, double duration)
        : _getter(std::move(getter)), _setter(std::move(setter)), _from(std::move(from)), _to(to),
          _duration(duration) {}

    double Span() const override { return _duration; }

protected:
    // Runs once per node, after the delay, so the start is the value at that moment and not at
    // creation. With a start of 2 and a given end of 3, a relative tween ends at 5, any other at
    // 3.
    void Begin() override {
        _start = _from ? *_from : _getter();
        _end = relative ? Offset(_start, _to) : _to;
    }

    // The direction is ignored because the value depends on the position alone.
    void Present(double pos, bool) override {
        if (!GuardAlive()) {  // another callback of this frame may have removed the target
            MarkDead();
            return;
        }
        // A tween without duration goes straight to its end value, which also avoids dividing by
        // zero. Otherwise 0.5 s into a 2 s pass gives t = 0.25.
        const float t = _duration > 0.0 ? static_cast<float>(pos / _duration) : 1.0f;
        _setter(Mix(_start, _end, Evaluate(ease, t)));
    }

private:
    Getter<T> _getter;
    Setter<T> _setter;
    // When set, the getter is never called and may be empty.
    std::optional<T> _from;
    T _to;
    // Start and end hold real values only once Begin has run.
    T _start{};
    T _end{};
    double _duration;
};

// Brings an angle into [0, 360): -90 gives 270 and 720 gives 0. A tiny negative angle such as
// -0.00001 would land at 359.99999 and make the tween start almost a full turn off, so it becomes
// 0.
double NormaliseDegrees(double degrees) {
    double d = degrees - 360.0 * std::floor(degrees / 360.0);
    if (d >= 360.0 - 1e-4) d = 0.0;  // what rounding left of a full turn is no turn
    return d;
}

}  // namespace
}  // namespace detail

namespace {

// Negative and NaN durations fail the comparison and become 0.
double CheckedDuration(float duration) { return duration > 0.0f ? duration : 0.0; }

template <class T>
std::shared_ptr<detail::Node> MakeValue(Getter<T> getter, Setter<T> setter, std::optional<T> from, const T& to,
                                        float duration) {
    return std::make_shared<detail::ValueNode<T>>(std::move(getter), std::move(setter), std::move(from), to,
                                                  CheckedDuration(duration));
}

}  // namespace

TweenManager& TweenManager::Instance() {
    static TweenManager instance;
    return instance;
}

TweenManager::TweenManager() : _registry(std::make_unique<detail::Registry>()) {}

// Defined here because destroying the unique_ptr needs the complete Registry type, which the
// public header only declares.
TweenManager::~TweenManager() = default;

Tween TweenManager::Register(const std::shared_ptr<detail::Node>& node) {
    // The node needs this pointer later: Kill sweeps through it, and a sequence compares it to
    // refuse tweens of another manager.
    node->registry = _registry.get();
    _registry->Add(node);
    return Tween(node);
}

// The getter is needed because the start is read later. The identity wrappers keep T from being
// deduced from the callables, so lambdas convert to std::function.
template <Tweenable T>
Tween TweenManager::To(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, const T& end,
                       float duration) {
    if (!getter || !setter) {
        detail::Warn("To needs a getter and a setter; no tween was made");
        return {};
    }
    return Register(MakeValue<T>(std::move(getter), std::move(setter), std::nullopt, end, duration));
}

template <Tweenable T>
Tween TweenManager::FromTo(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter,
                           const T& from, const T& end, float duration) {
    if (!setter) {
        detail::Warn("FromTo needs a setter; no tween was made");
        return {};
    }
    return Register(MakeValue<T>(std::move(getter), std::move(setter), from, end, duration));
}

template <Tweenable T>
Tween TweenManager::To(T* value, const std::type_identity_t<T>& end, float duration) {
    if (!value) {
        detail::Warn("To was given a null pointer; no tween was made");
        return {};
    }
    // Captures the raw pointer and reads or writes through it on later updates, so the pointee
    // must still exist then.
    Tween tween = To<T>([value] { return *value; }, [value](const T& v) { *value = v; }, end, duration);
    return tween.SetTarget(value);
}

template <Tweenable T>
Tween TweenManager::FromTo(T* value, const std::type_identity_t<T>& from, const std::type_identity_t<T>& end,
                           float duration) {
    if (!value) {
        detail::Warn("FromTo was given a null pointer; no tween was made");
        return {};
    }
    // The empty getter is fine here, since a given start value means it is not called.
    Tween tween = FromTo<T>(nullptr, [value](const T& v) { *value = v; }, from, end, duration);
    return tween.SetTarget(value);
}

// The templates are defined in this source file, so each type other code uses must be instantiated
// here. A type added to Tweenable needs a line below as well, or its callers will not link.
#define ZV_TWEEN_INSTANTIATE(T)                                                                                 \
    template Tween TweenManager::To<T>(std::type_identity_t<Getter<T>>, std::type_identity_t<Setter<T>>,      \
                                       const T&, float);                                                       \
    template Tween TweenManager::FromTo<T>(std::type_identity_t<Getter<T>>, std::type_identity_t<Setter<T>>,  \
                                           const T&, const T&, float);                                         \
    template Tween TweenManager::To<T>(T*, const std::type_identity_t<T>&, float);                             \
    template Tween TweenManager::FromTo<T>(T*, const std::type_identity_t<T>&, const std::type_identity_t<T>&, \
                                           float);
ZV_TWEEN_INSTANTIATE(float)
ZV_TWEEN_INSTANTIATE(glm::vec2)
ZV_TWEEN_INSTANTIATE(glm::vec3)
ZV_TWEEN_INSTANTIATE(glm::vec4)
ZV_TWEEN_INSTANTIATE(glm::quat)
#undef ZV_TWEEN_INSTANTIATE

Tween TweenManager::RotateEuler(Getter<glm::quat> getter, Setter<glm::quat> setter, const glm::vec3& endDegrees,
                                float duration) {
    if (!getter || !setter) {
        detail::Warn("RotateEuler needs a getter and a setter; no tween was made");
        return {};
    }
    // Called when the delay has passed, so the start angles are those of that moment.
    auto angles = [getter = std::move(getter)] {
        const glm::vec3 e = glm::degrees(glm::eulerAngles(getter()));
        return glm::vec3(detail::NormaliseDegrees(e.x), detail::NormaliseDegrees(e.y), detail::NormaliseDegrees(e.z));
    };
    // The angles are mixed as plain numbers and turned into a quaternion only for the write. From
    // 0 to 720 degrees, a linear ease passes 180 at a quarter of the time; slerp would see no turn
    // at all. A relative tween therefore adds degrees to the start angles.
    auto apply = [setter = std::move(setter)](const glm::vec3& degrees) { setter(glm::quat(glm::radians(degrees))); };
    return Register(MakeValue<glm::vec3>(std::move(angles), std::move(apply), std::nullopt, endDegrees, duration));
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> callback) {
    auto node = std::make_shared<detail::CallbackNode>(std::move(callback));
    // The wait is the node's ordinary delay, so a later SetDelay replaces it. With a delay of 0
    // the callback still waits for the next Update.
    node->delay = CheckedDuration(delay);
    return Register(node);
}

Sequence TweenManager::CreateSequence() {
    const auto node = std::make_shared<detail::SequenceNode>();
    node->registry = _registry.get();
    _registry->Add(node);
    return Sequence(node);
}

void TweenManager::Update(float gameDelta, float realDelta) { _registry->Update(gameDelta, realDelta); }

int TweenManager::Kill(int id, bool complete) {
    return _registry->Kill([id](const detail::Node& n) { return n.intId == id; }, complete);
}

int TweenManager::Kill(std::string_view id, bool complete) {
    return _registry->Kill([id](const detail::Node& n) { return n.stringId && *n.stringId == id; }, complete);
}

int TweenManager::KillTarget(const void* target, bool complete) {
    // Without this, null would match every tween whose target is null.
    if (!target) return 0;
    return _registry->Kill([target](const detail::Node& n) { return n.target == target; }, complete);
}

// Tweens made by callbacks while this runs are not stopped, because the registry walks a list
// taken beforehand.
int TweenManager::KillAll(bool complete) {
    return _registry->Kill([](const detail::Node&) { return true; }, complete);
}

int TweenManager::ActiveCount() const { return _registry->LiveCount(); }

}  // namespace tween
