#pragma once
// Routines: step sequences written as C++20 coroutines. A component starts one with
// StartRoutine(MyRoutine()); inside, `co_await` one of the five waits:
//
//   Routine Blink() {
//       co_await NextFrame{};            // resume in the next frame, after Update
//       co_await WaitSeconds{1.5f};      // game time: stops while the time scale is 0
//       co_await WaitRealSeconds{0.5f};  // real time: runs on while the game is paused
//       co_await EndOfFrame{};           // after this frame has been rendered
//       co_await WaitUntil{[&] { return ready; }};  // checked every frame after Update
//   }
//
// A routine runs synchronously up to its first wait when it is started. Stopping it, or
// disabling or destroying its owner, ends it at its current wait (its locals are destroyed).

#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace engine {

class Component;
struct Liveness;

struct RoutineHandle {
    std::uint32_t slot = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;
    bool IsValid() const { return slot != std::numeric_limits<std::uint32_t>::max(); }
};

class Routine {
public:
    struct promise_type {
        std::uint32_t slot = std::numeric_limits<std::uint32_t>::max();
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };

// Runs every routine of one engine. Slots are reused; a handle from a finished routine is stale.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // The scheduler of the running engine (set by Engine).
    static RoutineScheduler* Current();
    static void SetCurrent(RoutineScheduler* scheduler);

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t ActiveCount() const { return _active; }

    // Frame phases. `frame` is the engine frame number; times in seconds.
    void ResumeFramePhase(std::uint64_t frame, double gameTime, double realTime);
    void ResumeEndOfFramePhase(std::uint64_t frame);

    // Called by the awaiters.
    void Suspend(std::uint32_t slot, WaitKind kind, double wakeAt, std::function<bool()> condition);
    double GameTime() const { return _gameTime; }
    double RealTime() const { return _realTime; }
    void SetClocks(std::uint64_t frame, double gameTime, double realTime, bool inEndOfFrame);

private:
    struct Slot {
        std::coroutine_handle<> handle;
        std::uint32_t generation = 0;
        Component* owner = nullptr;
        std::shared_ptr<Liveness> ownerLiveness;
        WaitKind kind = WaitKind::None;
        double wakeAt = 0.0;
        std::uint64_t frameRegistered = 0;
        std::function<bool()> condition;
        bool inUse = false;
        bool running = false;
        bool cancelled = false;
    };
    struct Entry {
        std::uint32_t slot;
        std::uint32_t generation;
    };

    void Resume(std::uint32_t slot);
    void Free(std::uint32_t slot);
    bool Stale(const Entry& e) const;

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<Entry> _frameList;
    std::vector<Entry> _endList;
    std::vector<Entry> _scratch;
    std::size_t _active = 0;
    std::uint64_t _frame = 0;
    double _gameTime = 0.0;
    double _realTime = 0.0;
    bool _inEndOfFrame = false;
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame's routine phase (after Update).
struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const;
};
// Resume after this frame has been rendered (or the next frame's, when already there).
struct EndOfFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const;
};
// Resume once this many seconds of game time have passed (never in the same frame).
struct WaitSeconds : detail::WaitBase {
    float seconds = 0.0f;
    explicit WaitSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
};
// Resume once this many seconds of real time have passed (never in the same frame).
struct WaitRealSeconds : detail::WaitBase {
    float seconds = 0.0f;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
};
// Resume in the first routine phase, from the next frame on, in which the condition holds.
struct WaitUntil : detail::WaitBase {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    void await_suspend(Routine::Handle h);
};

}  // namespace engine
