/*
 * Runs tweens along their clocks and keeps the lists of those a manager owns. Registry::Update
 * takes in the pending nodes and calls Seek on each live, unpaused one; Seek turns the new time
 * into a pass and a position and calls Present, and a sequence's Present seeks its children in the
 * same way. Killing, finishing and losing a guard set flags, and Sweep removes the marked nodes
 * once no update is running. Nested nodes are in neither list: their sequence holds them, and the
 * flags of their root count for them too.
 */
#include "platform/tween/detail/Node.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "platform/tween/detail/Report.h"

namespace tween::detail {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Absorbs rounding from summed steps: a time of 0.3000001 against a boundary of 0.3 becomes
// exactly 0.3.
double Snap(double value, double boundary) {
    return std::abs(value - boundary) <= Epsilon(boundary) ? boundary : value;
}

// A copy, so that a callback may replace itself (or kill its tween) while it runs.
void Fire(const std::function<void()>& callback) {
    if (!callback) return;
    const std::function<void()> call = callback;
    call();
}

}  // namespace

// The tolerance is 1e-6 up to a magnitude of 1 and grows in proportion above it, so at 1000 it is
// 0.001.
double Epsilon(double around) { return 1e-6 * std::max(1.0, std::abs(around)); }

// ---- Node -----------------------------------------------------------------------------

double Node::Total() const {
    if (loops < 0) return Infinity;
    return NestedTotal();
}

// The finite length a sequence reserves for a child: a delay of 0.5 and three passes of 2 s take
// 6.5. Endless loops count as one pass.
double Node::NestedTotal() const { return delay + Span() * std::max(1, loops); }

Node& Node::Root() {
    Node* node = this;
    while (node->parent) node = node->parent;
    return *node;
}

const Node& Node::Root() const {
    const Node* node = this;
    while (node->parent) node = node->parent;
    return *node;
}

bool Node::IsLive() const {
    const Node& root = Root();
    // Killed and finished are read from the root only, so a child that has played through stays
    // live in its sequence. A child's own dead flag stops that child alone.
    return !dead && !root.dead && !root.killed && !root.finished;
}

bool Node::RefuseTimingChange(const char* what) const {
    if (!parent) return false;
    Warn(std::string(what) + " of a tween inside a sequence is fixed once it is added; set it before adding it");
    return true;
}

void Node::MarkDead() { dead = true; }

// Makes the content ready for another pass. The begun flag stays set, so Begin and OnStart do not
// run again and the start values of the first pass are reused; OnComplete may fire again.
void Node::Rearm() {
    touched = false;
    time = 0.0;
    pass = 0;
    completeFired = false;
    RearmContent();
}

void Node::Seek(double target) {
    if (parent) {
        SeekImpl(target);
        return;
    }
    // While busy is set, a Complete() from one of the node's own callbacks is only noted, and it
    // runs here once the step is over. If that step finished the tween, Complete() finds it no
    // longer live and returns, so OnComplete does not run twice.
    busy = true;
    SeekImpl(target);
    busy = false;
    if (completeRequested) {
        completeRequested = false;
        Complete();
    }
}

void Node::Complete() {
    if (!IsLive() || parent) return;
    if (busy) {  // asked from one of its own callbacks: finish this step first
        completeRequested = true;
        return;
    }
    // Makes an endless tween finite, ending with the current pass: in pass 2, counted from 0,
    // loops becomes 3. Total() below needs this, since it would be infinite otherwise.
    if (loops < 0) loops = static_cast<int>(std::min<std::int64_t>(pass + 1, INT_MAX));
    Seek(Total());
    killed = true;
}

void Node::SeekImpl(double target) {
    if (dead) return;
    if (!GuardAlive()) {
        MarkDead();
        return;
    }
    const double span = Span();
    const bool endless = loops < 0;
    const std::int64_t count = endless ? 1 : std::max(1, loops);
    const double total = Total();

    // The time counts from the start of the delay, so positions within the passes have the delay
    // subtracted later.
    target = std::clamp(target, 0.0, total);
    target = Snap(target, delay);
    // An infinite total has an infinite tolerance, and every time would snap to it.
    if (!endless) target = Snap(target, total);
    // A step of no time changes nothing and fires nothing, except on the first visit, which must
    // still begin a tween without delay.
    if (touched && target == time) return;
    const bool forward = !touched || target > time;
    touched = true;
    time = target;

    if (target < delay) {
        completeFired = false;
        if (begun && !forward) {  // a parent played back into our delay: show the start again
            pass = 0;
            PresentPass(0, 0.0, false);
        }
        return;
    }
    if (!begun) {
        // Set before the callback runs. OnStart sees the start value already captured but nothing
        // written to the target by this step.
        begun = true;
        Begin();
        Fire(onStart);
        if (Stopped()) return;
    }

    const bool ended = !endless && target >= total;
    // These defaults describe the end of the last pass and hold when the tween has ended.
    std::int64_t index = count - 1;
    double local = span;
    if (span <= 0.0) {
        local = 0.0;
    } else if (!ended) {
        const double p = target - delay;
        const double q = p / span;
        const double nearest = std::round(q);
        // A time on a pass boundary belongs to the start of the next pass. With a delay of 0.5, a
        // span of 2 and 3 loops, time 4.5 gives p = 4, so pass 2 at 0; time 5 gives p = 4.5, so
        // pass 2 at 0.5.
        if (std::abs(p - nearest * span) <= Epsilon(p)) {
            index = static_cast<std::int64_t>(nearest);
            local = 0.0;
        } else {
            index = static_cast<std::int64_t>(std::floor(q));
            local = p - static_cast<double>(index) * span;
        }
        // A boundary that rounds to the pass after the last one is shown as the end of the last.
        if (!endless && index >= count) {
            index = count - 1;
            local = span;
        }
    }

    // A long step may cross several passes. Going from pass 0 to pass 2, passes 0 and 1 are each
    // played to their end and the next one started, so content in between is not skipped. A
    // callback may stop the tween at any point, hence the checks.
    if (forward && PlaysEveryPass()) {
        while (pass < index) {
            PresentPass(pass, span, true);
            if (Stopped()) return;
            ++pass;
            StartPass(pass);
            if (Stopped()) return;
        }
    }
    pass = index;
    PresentPass(index, local, forward);
    if (Stopped()) return;
    Fire(onUpdate);
    if (Stopped()) return;

    if (!ended) {
        // A child moved back from its end may complete again when time next moves forward.
        completeFired = false;
    } else if (!completeFired) {
        completeFired = true;
        // Set before OnComplete fires, so the handle is already inactive inside the callback and a
        // Kill there does nothing.
        if (!parent) finished = true;
        Fire(onComplete);
    }
}

// Mirrors odd Yoyo passes. With a span of 2, pass 1 at 0.5 shows position 1.5 and the content
// moves backwards; when a parent plays that pass in reverse, the content moves forwards.
void Node::PresentPass(std::int64_t index, double local, bool forward) {
    const bool passForward = loopType == LoopType::Restart || index % 2 == 0;
    Present(passForward ? local : Span() - local, forward == passForward);
}

void Node::StartPass(std::int64_t index) {
    if (loopType == LoopType::Restart) {
        Present(0.0, false);  // rewind the content, restoring start values in reverse order
        RearmContent();
    } else if (index % 2 == 0) {
        // Before an odd pass nothing is reset, because the content must run back from where it
        // stands.
        RearmContent();  // a Yoyo pass back has ended at the start
    }
}

// ---- SequenceNode -----------------------------------------------------------------------

bool SequenceNode::CanChange() const {
    if (!IsLive()) return false;
    if (touched || parent) {
        Warn("a sequence cannot change once it has been updated or added to another sequence");
        return false;
    }
    return true;
}

void SequenceNode::Place(double start, const std::shared_ptr<Node>& child) {
    start = std::max(0.0, start);
    child->parent = this;
    // Items stay sorted by start, and equal starts keep the order in which they were added;
    // Present relies on this order both ways.
    const auto at = std::upper_bound(_items.begin(), _items.end(), start,
                                     [](double s, const Item& item) { return s < item.start; });
    _items.insert(at, Item{start, child});
    _lastStart = start;
    // A child placed at 2 that takes 2.5 with its delay and loops makes the sequence at least 4.5
    // long.
    _length = std::max(_length, start + child->NestedTotal());
}

void SequenceNode::Add(double start, const std::shared_ptr<Node>& child) {
    if (!CanChange()) return;
    if (!child || !child->IsLive()) {
        Warn("a finished or killed tween cannot be added to a sequence");
        return;
    }
    if (child.get() == this) {
        Warn("a sequence cannot contain itself");
        return;
    }
    if (child->parent) {
        Warn("the tween is in a sequence already");
        return;
    }
    // Detach comes last because it takes the child out of the manager's list; a child refused by
    // an earlier check still plays on its own. Only pending nodes can be detached, which rules out
    // updated ones.
    if (child->registry != registry || !registry->Detach(child.get())) {
        Warn("only a tween of the same manager that has not been updated yet can join a sequence");
        return;
    }
    if (child->loops < 0) {
        Warn("endless loops inside a sequence play once");
        child->loops = 1;
    }
    Place(start, child);
}

void SequenceNode::AddCallback(double start, std::function<void()> callback) {
    if (!CanChange()) return;
    auto node = std::make_shared<CallbackNode>(std::move(callback));
    node->registry = registry;
    Place(start, node);
}

void SequenceNode::AddInterval(double seconds) {
    if (!CanChange()) return;
    // An interval counts as the last item: after 1 s of content and an interval of 0.5, a join
    // starts at 1 and an append at 1.5.
    _lastStart = _length;
    _length += std::max(0.0, seconds);
}

void SequenceNode::Present(double pos, bool forward) {
    if (forward) {
        for (const Item& item : _items) {
            double local = pos - item.start;
            if (local < 0.0) {
                // A child whose start is missed only by rounding counts as reached, at its own
                // time 0.
                if (local < -Epsilon(item.start)) continue;  // not reached yet
                local = 0.0;
            }
            item.node->Seek(local);
            if (Stopped()) return;
        }
        return;
    }
    // Backwards, later items give way first so that earlier ones restore shared properties.
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        // Children never reached have written nothing, so there is nothing to restore.
        if (!it->node->touched) continue;
        it->node->Seek(std::max(0.0, pos - it->start));
        if (Stopped()) return;
    }
}

void SequenceNode::RearmContent() {
    for (const Item& item : _items) item.node->Rearm();
}

// ---- Registry ---------------------------------------------------------------------------

bool Registry::Detach(const Node* node) {
    const auto it = std::find_if(_pending.begin(), _pending.end(),
                                 [node](const std::shared_ptr<Node>& n) { return n.get() == node; });
    if (it == _pending.end()) return false;
    _pending.erase(it);
    return true;
}

void Registry::Update(float gameDelta, float realDelta) {
    if (_updating) {
        Warn("Update called from inside a tween callback; ignored");
        return;
    }
    _updating = true;
    for (std::shared_ptr<Node>& node : _pending) _active.push_back(std::move(node));
    _pending.clear();

    // Negative or NaN steps would run tweens backwards; they count as no time at all.
    const double game = gameDelta > 0.0f ? gameDelta : 0.0;
    const double real = realDelta > 0.0f ? realDelta : 0.0;
    // Callbacks only add to _pending and set flags, so indices into _active stay valid.
    for (std::size_t i = 0; i < _active.size(); ++i) {
        // Present and the callbacks run user code, which may drop other owners of the node.
        const std::shared_ptr<Node> node = _active[i];  // keeps it alive through its callbacks
        if (!node->IsLive()) continue;
        if (!node->GuardAlive()) {  // paused tweens of a vanished target go too
            node->dead = true;
            continue;
        }
        if (node->paused) continue;
        node->Seek(node->time + (node->timeMode == TimeMode::Real ? real : game));
    }
    _updating = false;
    Sweep();
}

std::vector<std::shared_ptr<Node>> Registry::Live() const {
    std::vector<std::shared_ptr<Node>> live;
    for (const auto* list : {&_active, &_pending})
        for (const std::shared_ptr<Node>& node : *list)
            if (node->IsLive()) live.push_back(node);
    return live;
}

int Registry::Kill(const std::function<bool(const Node&)>& match, bool complete) {
    int count = 0;
    // Works on a copy of the lists, since completing a tween runs callbacks that may add or sweep
    // nodes. Each node is checked again because an earlier callback may have ended it.
    for (const std::shared_ptr<Node>& node : Live()) {
        if (!node->IsLive() || !match(*node)) continue;
        ++count;
        if (complete)
            node->Complete();
        else
            node->killed = true;
    }
    Sweep();
    return count;
}

int Registry::LiveCount() const {
    int count = 0;
    for (const auto* list : {&_active, &_pending})
        for (const std::shared_ptr<Node>& node : *list)
            if (node->IsLive()) ++count;
    return count;
}

void Registry::Sweep() {
    // Erasing during an update would shift the entries its loop is indexing; Update sweeps when it
    // is done.
    if (_updating) return;
    const auto gone = [](const std::shared_ptr<Node>& node) { return !node->IsLive(); };
    std::erase_if(_active, gone);
    std::erase_if(_pending, gone);
}

}  // namespace tween::detail
