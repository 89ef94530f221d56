#pragma once
// Private to the tween library: the timing core shared by value tweens, callbacks and
// sequences, and the registry a manager keeps them in.
//
// Every node has a local clock, time, running from 0 to Total() = delay + span * loops. Seek()
// moves that clock (forwards or backwards) and shows the node's content at the matching
// position of the matching pass. Times within Epsilon of a boundary (delay end, pass end,
// total end) count as that boundary, so float frame steps that add up to a duration on paper
// land on it exactly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace tween::detail {

class Registry;

double Epsilon(double around);

class Node {
public:
    virtual ~Node() = default;

    virtual double Span() const = 0;  // one pass
    virtual bool IsSequence() const { return false; }
    double Total() const;        // infinity when endless
    double NestedTotal() const;  // as placed in a sequence (endless counts as one pass)

    void Seek(double target);
    void Complete();
    // Forgets what was fired, so that the next forward pass fires it again (start values stay).
    void Rearm();

    Node& Root();
    const Node& Root() const;
    bool IsLive() const;  // of the whole tree this node belongs to
    bool IsNested() const { return parent != nullptr; }
    bool GuardAlive() const { return !guard || guard(); }
    // A nested node may not change its length: its parent has already been laid out around it.
    bool RefuseTimingChange(const char* what) const;

    Registry* registry = nullptr;

    // Settings (written through the Tween handle).
    double delay = 0.0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    TimeMode timeMode = TimeMode::Game;
    Ease ease = DefaultEase;
    bool relative = false;
    std::optional<int> intId;
    std::optional<std::string> stringId;
    const void* target = nullptr;
    std::function<bool()> guard;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // State.
    Node* parent = nullptr;
    double time = 0.0;
    std::int64_t pass = 0;
    bool touched = false;  // seeked at least once since the last Rearm
    bool begun = false;    // the delay has passed once; start values are captured
    bool completeFired = false;
    bool finished = false;  // a top-level node that played to its end
    bool paused = false;
    bool killed = false;
    bool dead = false;  // its guard reported the target gone
    bool busy = false;  // inside its own Seek (top-level nodes)
    bool completeRequested = false;

protected:
    virtual void Begin() {}
    // Shows the content at pos in [0, Span()]; forward says which way the content moves.
    virtual void Present(double pos, bool forward) = 0;
    // Sequences must play every pass they cross (for their callbacks); leaves may skip passes.
    virtual bool PlaysEveryPass() const { return false; }
    virtual void RearmContent() {}

    bool Stopped() const { return dead || Root().killed; }
    void MarkDead();

private:
    void SeekImpl(double target);
    void PresentPass(std::int64_t index, double local, bool forward);
    void StartPass(std::int64_t index);
};

class CallbackNode final : public Node {
public:
    explicit CallbackNode(std::function<void()> callback) : _callback(std::move(callback)) {}
    double Span() const override { return 0.0; }

protected:
    void Present(double, bool forward) override {
        if (forward && _callback) _callback();
    }

private:
    std::function<void()> _callback;
};

class SequenceNode final : public Node {
public:
    double Span() const override { return _length; }
    bool IsSequence() const override { return true; }

    // Places a fresh top-level node of the same registry at start (it leaves the registry).
    // Refused with a warning when the node has been updated already or the sequence has.
    void Add(double start, const std::shared_ptr<Node>& child);
    void AddCallback(double start, std::function<void()> callback);
    void AddInterval(double seconds);
    double Length() const { return _length; }
    double LastStart() const { return _lastStart; }

protected:
    void Present(double pos, bool forward) override;
    bool PlaysEveryPass() const override { return true; }
    void RearmContent() override;

private:
    bool CanChange() const;
    void Place(double start, const std::shared_ptr<Node>& child);

    struct Item {
        double start;
        std::shared_ptr<Node> node;
    };
    std::vector<Item> _items;  // by start time; ties keep the order of adding
    double _length = 0.0;
    double _lastStart = 0.0;
};

// The top-level nodes of one manager. New nodes wait in _pending until the next Update.
class Registry {
public:
    void Add(const std::shared_ptr<Node>& node) { _pending.push_back(node); }
    // Takes a node that has not been updated yet out of the registry (it joins a sequence).
    bool Detach(const Node* node);
    void Update(float gameDelta, float realDelta);
    // Snapshot of the live top-level nodes, pending ones included.
    std::vector<std::shared_ptr<Node>> Live() const;
    int Kill(const std::function<bool(const Node&)>& match, bool complete);
    int LiveCount() const;
    // Drops finished and killed nodes; does nothing while Update runs.
    void Sweep();

private:
    std::vector<std::shared_ptr<Node>> _active;
    std::vector<std::shared_ptr<Node>> _pending;
    bool _updating = false;
};

}  // namespace tween::detail
