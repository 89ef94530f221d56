/*
 * Forwards calls on weak handles to the nodes that do the tweening. Setters and controls first ask
 * Live() for the node, which also keeps it alive for the length of the call, and do nothing when
 * there is none. Setters just store values that the node reads later as it runs, so when a change
 * takes effect depends on when the node reads that field. Sequence methods turn the node into a
 * SequenceNode and leave placement, and the refusal of unsuitable children, to it.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tween/detail/Node.h"
#include "platform/tween/detail/Report.h"

namespace tween {

std::shared_ptr<detail::Node> Tween::Live() const {
    std::shared_ptr<detail::Node> node = _node.lock();
    return node && node->IsLive() ? node : nullptr;
}

bool Tween::IsActive() const { return Live() != nullptr; }

bool Tween::IsPlaying() const {
    const std::shared_ptr<detail::Node> node = Live();
    return node && !node->Root().paused;
}

// Locks the node without asking whether it is live, so a finished tween still answers while
// something owns it, for example inside its own OnComplete.
float Tween::Duration() const {
    const std::shared_ptr<detail::Node> node = _node.lock();
    return node ? static_cast<float>(node->Span()) : 0.0f;
}

float Tween::TotalDuration() const {
    const std::shared_ptr<detail::Node> node = _node.lock();
    if (!node) return 0.0f;
    const double total = node->Total();
    return std::isinf(total) ? std::numeric_limits<float>::infinity() : static_cast<float>(total);
}

// The ease is read at each write of the value, so a change in mid-run shows from the next write.
Tween& Tween::SetEase(Ease ease) {
    if (const auto node = Live()) node->ease = ease;
    return *this;
}

Tween& Tween::SetEase(std::string_view easeName) { return SetEase(ParseEase(easeName)); }

Tween& Tween::SetDelay(float seconds) {
    // A negative delay becomes 0, and so does NaN: std::max keeps its first argument when the
    // comparison fails.
    if (const auto node = Live(); node && !node->RefuseTimingChange("the delay"))
        node->delay = std::max(0.0, static_cast<double>(seconds));
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (const auto node = Live(); node && !node->RefuseTimingChange("the loop count")) {
        // Any negative count is stored as -1, the endless mark: -5 gives -1, 0 gives 1, 3 stays 3.
        node->loops = count < 0 ? -1 : std::max(1, count);
        node->loopType = type;
    }
    return *this;
}

Tween& Tween::SetId(int id) {
    if (const auto node = Live()) node->intId = id;
    return *this;
}

// Kept apart from the integer id, so a tween can carry both and be killed by either.
Tween& Tween::SetId(std::string id) {
    if (const auto node = Live()) node->stringId = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (const auto node = Live()) node->target = target;
    return *this;
}

Tween& Tween::SetUpdate(TimeMode mode) {
    if (const auto node = Live()) node->timeMode = mode;
    return *this;
}

// Read once, when the delay has passed and the end value is worked out; later changes have no
// effect on a value tween.
Tween& Tween::SetRelative(bool relative) {
    if (const auto node = Live()) node->relative = relative;
    return *this;
}

Tween& Tween::SetGuard(std::function<bool()> isAlive) {
    if (const auto node = Live()) node->guard = std::move(isAlive);
    return *this;
}

Tween& Tween::SetGuard(std::weak_ptr<const void> owner) {
    // The lambda holds only a weak pointer, so the guard does not keep the owner alive. An empty
    // weak pointer counts as expired.
    return SetGuard([owner = std::move(owner)] { return !owner.expired(); });
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (const auto node = Live()) node->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (const auto node = Live()) node->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (const auto node = Live()) node->onComplete = std::move(callback);
    return *this;
}

void Tween::Pause() {
    const auto node = Live();
    if (!node) return;
    // The registry looks at the paused flag of top-level nodes only, so setting it on a child
    // would have no effect.
    if (node->IsNested()) {
        detail::Warn("a tween inside a sequence cannot be paused on its own; pause the sequence");
        return;
    }
    node->paused = true;
}

void Tween::Play() {
    const auto node = Live();
    if (node && !node->IsNested()) node->paused = false;
}

void Tween::Kill(bool complete) {
    const auto node = Live();
    if (!node) return;
    if (node->IsNested()) {
        detail::Warn("a tween inside a sequence cannot be killed on its own; kill the sequence");
        return;
    }
    if (complete)
        node->Complete();
    else
        node->killed = true;
    // During an update Sweep does nothing and the node is dropped when the update ends. The local
    // pointer keeps the node alive past its removal from the lists.
    if (node->registry) node->registry->Sweep();
}

// Compares ownership, not the locked pointers, so handles to one tween stay equal after it is
// gone. Two empty handles are equal too.
bool operator==(const Tween& a, const Tween& b) {
    return !a._node.owner_before(b._node) && !b._node.owner_before(a._node);
}

// ---- Sequence ---------------------------------------------------------------------------

namespace {

// The static cast is valid only because IsSequence() was checked first.
std::shared_ptr<detail::SequenceNode> AsSequence(const std::shared_ptr<detail::Node>& node) {
    if (!node || !node->IsSequence()) return nullptr;
    return std::static_pointer_cast<detail::SequenceNode>(node);
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    // When the sequence is no longer live, Add is not reached and the given tween stays with its
    // manager, playing on its own. A given tween that is gone arrives in Add as null and is warned
    // about there.
    if (const auto seq = AsSequence(Live())) seq->Add(seq->Length(), tween._node.lock());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (const auto seq = AsSequence(Live())) seq->Add(seq->LastStart(), tween._node.lock());
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    if (const auto seq = AsSequence(Live())) seq->Add(atTime, tween._node.lock());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (const auto seq = AsSequence(Live())) seq->AddInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (const auto seq = AsSequence(Live())) seq->AddCallback(seq->Length(), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (const auto seq = AsSequence(Live())) seq->AddCallback(atTime, std::move(callback));
    return *this;
}

}  // namespace tween
