/*
 * Runs coroutines in reusable slots and resumes them in two phases per frame. Start puts a
 * coroutine into a slot and runs it at once up to its first wait; the wait calls Suspend, which
 * records what is awaited and queues an entry, and the two phase functions drain those queues
 * through Resume. Queue entries and handles name a slot plus its generation, so leftovers from a
 * freed slot are recognised and skipped. The awaiters reach the scheduler through g_current, so
 * SetCurrent has to come before the first co_await.
 */
#include "platform/engine/Routine.h"

#include <exception>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {
RoutineScheduler* g_current = nullptr;
}

// Runs inside the coroutine's own catch block, so the bare rethrow recovers the exception's type.
// Once this returns, the coroutine goes to its final suspend point, done() becomes true and Resume
// frees the slot.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

// The handle is empty after Release, so this destroys just those coroutines that were never handed
// to a scheduler.
Routine::~Routine() {
    if (_handle) _handle.destroy();
}

RoutineScheduler::~RoutineScheduler() {
    // Comes before g_current is cleared, so destructors of routine locals can still reach this
    // scheduler through Current.
    StopEverything();
    if (g_current == this) g_current = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() { return g_current; }
void RoutineScheduler::SetCurrent(RoutineScheduler* scheduler) { g_current = scheduler; }

void RoutineScheduler::SetClocks(std::uint64_t frame, double gameTime, double realTime, bool inEndOfFrame) {
    _frame = frame;
    _gameTime = gameTime;
    _realTime = realTime;
    _inEndOfFrame = inEndOfFrame;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& s = _slots[index];
    s.handle = h;
    s.owner = owner;
    // Lets the scheduler find out later that the owner is gone without touching the owner pointer
    // itself.
    s.ownerLiveness = owner ? owner->LivenessHandle() : nullptr;
    s.kind = WaitKind::None;
    s.inUse = true;
    s.cancelled = false;
    s.running = false;
    // The awaiters read the slot number from the promise, so it has to be set before the first
    // Resume.
    h.promise().slot = index;
    ++_active;
    if (owner) ++owner->RoutineCounter();
    // Built before Resume, because the routine may finish during that call. Free then raises the
    // generation and the returned handle is already stale, so IsRunning reports false for it.
    const RoutineHandle handle{index, s.generation};
    Resume(index);
    return handle;
}

void RoutineScheduler::Resume(std::uint32_t index) {
    _slots[index].running = true;
    // Suspend overwrites this. If it is still None after the resume, no wait was registered,
    // nothing would ever wake the routine again, and the slot is freed.
    _slots[index].kind = WaitKind::None;
    std::coroutine_handle<> h = _slots[index].handle;
    h.resume();
    // `_slots` may have grown while the routine ran: index again.
    Slot& s = _slots[index];
    s.running = false;
    if (h.done() || s.cancelled || s.kind == WaitKind::None) Free(index);
}

void RoutineScheduler::Free(std::uint32_t index) {
    Slot& s = _slots[index];
    if (!s.inUse) return;
    std::coroutine_handle<> h = s.handle;
    if (s.owner && s.ownerLiveness && s.ownerLiveness->object) --s.owner->RoutineCounter();
    s.handle = {};
    s.inUse = false;
    s.owner = nullptr;
    s.ownerLiveness.reset();
    s.condition = nullptr;
    s.kind = WaitKind::None;
    // Invalidates old references: a handle {2, 0} no longer matches once slot 2 moves to
    // generation 1, even when another routine occupies the slot.
    ++s.generation;
    _freeSlots.push_back(index);
    --_active;
    // Destroying the frame runs the routine's local destructors, which may start or stop
    // other routines; the slot is already free by then.
    if (h) h.destroy();
}

bool RoutineScheduler::Stale(const Entry& e) const {
    const Slot& s = _slots[e.slot];
    return !s.inUse || s.generation != e.generation;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle.IsValid() || handle.slot >= _slots.size()) return;
    Slot& s = _slots[handle.slot];
    if (!s.inUse || s.generation != handle.generation) return;
    // A coroutine that is executing cannot be destroyed. It is marked instead, and Resume frees it
    // when control comes back at its next wait or its end.
    if (s.running) {
        s.cancelled = true;
        return;
    }
    Free(handle.slot);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        // Fetched anew in each pass, since Free can run destructors that start routines and make
        // _slots reallocate. A null owner matches the routines started without one.
        Slot& s = _slots[i];
        if (!s.inUse || s.owner != owner) continue;
        if (s.running) {
            s.cancelled = true;
        } else {
            Free(i);
        }
    }
}

void RoutineScheduler::StopEverything() {
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].inUse && !_slots[i].running) Free(i);
    }
    _frameList.clear();
    _endList.clear();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle.IsValid() || handle.slot >= _slots.size()) return false;
    const Slot& s = _slots[handle.slot];
    return s.inUse && s.generation == handle.generation && !s.cancelled;
}

void RoutineScheduler::Suspend(std::uint32_t index, WaitKind kind, double wakeAt, std::function<bool()> condition) {
    Slot& s = _slots[index];
    s.kind = kind;
    s.wakeAt = wakeAt;
    // Keeps a wait in the frame list from being satisfied in the frame that registered it, even
    // with zero seconds or a condition that already holds.
    s.frameRegistered = _frame;
    s.condition = std::move(condition);
    const Entry e{index, s.generation};
    if (kind == WaitKind::EndOfFrame) {
        _endList.push_back(e);
    } else {
        _frameList.push_back(e);
    }
}

void RoutineScheduler::ResumeFramePhase(std::uint64_t frame, double gameTime, double realTime) {
    SetClocks(frame, gameTime, realTime, false);
    _scratch.clear();
    // Waits registered by routines resumed below go into the now empty _frameList, so this pass
    // does not visit them.
    _scratch.swap(_frameList);
    for (std::size_t i = 0; i < _scratch.size(); ++i) {
        const Entry e = _scratch[i];
        if (Stale(e)) continue;
        Slot& s = _slots[e.slot];
        bool ready = false;
        // Example: WaitSeconds{1.5f} registered in frame 10 at game time 4.0 has wakeAt 5.5. It is
        // not ready in frame 10, and resumes in the first later phase whose gameTime is at least
        // 5.5.
        if (s.frameRegistered < frame) {
            switch (s.kind) {
                case WaitKind::NextFrame: ready = true; break;
                case WaitKind::GameSeconds: ready = gameTime >= s.wakeAt; break;
                case WaitKind::RealSeconds: ready = realTime >= s.wakeAt; break;
                case WaitKind::Until: ready = !s.condition || s.condition(); break;
                default: ready = true; break;
            }
        }
        if (!ready) {
            // The slot keeps its wakeAt and frameRegistered, so requeuing does not restart the
            // wait.
            _frameList.push_back(e);
            continue;
        }
        // The owner may have gone away without telling us (destroyed mid-frame).
        if (s.owner && !(s.ownerLiveness && s.ownerLiveness->object)) {
            Free(e.slot);
            continue;
        }
        Resume(e.slot);
    }
    _scratch.clear();
}

void RoutineScheduler::ResumeEndOfFramePhase(std::uint64_t frame) {
    // Game and real time stay as the frame phase set them, so a WaitSeconds begun here counts from
    // that time.
    SetClocks(frame, _gameTime, _realTime, true);
    _scratch.clear();
    _scratch.swap(_endList);
    // Unlike the frame phase there is no frameRegistered test: an EndOfFrame wait registered
    // earlier in this same frame resumes now.
    for (std::size_t i = 0; i < _scratch.size(); ++i) {
        const Entry e = _scratch[i];
        if (Stale(e)) continue;
        // Waits registered during this phase went to the fresh list: they belong to the
        // next frame's end.
        Slot& s = _slots[e.slot];
        if (s.owner && !(s.ownerLiveness && s.ownerLiveness->object)) {
            Free(e.slot);
            continue;
        }
        Resume(e.slot);
    }
    _scratch.clear();
    _inEndOfFrame = false;
}

namespace {
RoutineScheduler& Sched() { return *RoutineScheduler::Current(); }
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
    Sched().Suspend(h.promise().slot, WaitKind::NextFrame, 0.0, nullptr);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
    Sched().Suspend(h.promise().slot, WaitKind::EndOfFrame, 0.0, nullptr);
}
void WaitSeconds::await_suspend(Routine::Handle h) const {
    Sched().Suspend(h.promise().slot, WaitKind::GameSeconds, Sched().GameTime() + seconds, nullptr);
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    Sched().Suspend(h.promise().slot, WaitKind::RealSeconds, Sched().RealTime() + seconds, nullptr);
}
void WaitUntil::await_suspend(Routine::Handle h) {
    Sched().Suspend(h.promise().slot, WaitKind::Until, 0.0, std::move(condition));
}

}  // namespace engine
