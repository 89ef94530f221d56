#pragma once
// The engine: owns time, scenes, routines and the per-hook component lists, and runs one
// frame in a fixed order (see docs/ARCHITECTURE.md):
//
//   1. input            systems' Input()
//   2. fixed steps      for each whole fixed step of game time: FixedUpdate hooks, then the
//                       systems' FixedStep() (physics, then trigger and collision hooks)
//   3. start            Start of components enabled since the last start phase
//   4. update           Update hooks
//   5. routines         routines waiting for the next frame, seconds or a condition
//   6. late update      LateUpdate hooks
//   7. animate          systems' Animate() (tweens, sound fades)
//   8. render           systems' Render()
//   9. end of frame     routines waiting for the end of the frame
//  10. destroy          deferred destroys
//  11. scene loads      any requested scene load (builds the new scene, fires scene-loaded)

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Input.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace engine {

// A service plugged into the frame (physics, tweens, sound, renderer). Every hook is optional.
class IEngineSystem {
public:
    virtual ~IEngineSystem() = default;
    virtual void Input() {}
    virtual void FixedStep(float step) { (void)step; }
    virtual void Animate(float gameDelta, float realDelta) { (void)gameDelta, (void)realDelta; }
    virtual void Render() {}
    virtual void SceneUnloading(Scene& scene) { (void)scene; }
};

class Engine {
public:
    // The clock is borrowed when given; a fake clock is made otherwise (headless default).
    explicit Engine(IClock* clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* TryGet();

    // Runs one frame. With the built-in fake clock, time first advances by `FakeStep()`.
    void Frame();
    void RunFrames(int count);
    // Fake-clock step for headless runs (defaults to 1/60 s).
    void SetFakeStep(double seconds) { _fakeStep = seconds; }
    double FakeStep() const { return _fakeStep; }
    FakeClock* GetFakeClock() { return _ownedClock.get(); }

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    // OnApplicationQuit for every component, then every scene is unloaded.
    void Shutdown();
    // OnApplicationPause for every component.
    void SetApplicationPaused(bool paused);

    void AddSystem(IEngineSystem* system);
    void RemoveSystem(IEngineSystem* system);

    SceneManager& Scenes() { return _scenes; }
    RoutineScheduler& Routines() { return _routines; }
    TimeState& GetTimeState() { return _time; }
    InputState& GetInput() { return _input; }

    // Deferred destruction at the end of the frame.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    // Immediate destruction; never from inside the object's own hooks.
    void DestroyImmediate(GameObject* go);

    // --- Used by Component --------------------------------------------------------------
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueStart(Component* c);
    std::size_t UpdateListSize() const { return _update.items.size() - _update.holes; }

    // Calls `f` for every component of every loaded scene, active objects only unless asked.
    void ForEachComponent(const std::function<void(Component&)>& f, bool includeInactive = false);

private:
    struct HookList {
        std::vector<Component*> items;
        std::size_t holes = 0;
    };
    void Add(HookList& list, Component* c, int Component::*slot);
    void Remove(HookList& list, Component* c, int Component::*slot);
    void Compact(HookList& list, int Component::*slot);
    void RunStarts();
    void RunDestroys();
    void RunFixedSteps();

    std::unique_ptr<FakeClock> _ownedClock;
    IClock* _clock;
    double _fakeStep = 1.0 / 60.0;
    double _lastNow = 0.0;
    double _fixedAccumulator = 0.0;
    bool _firstFrame = true;
    bool _quitRequested = false;
    bool _shutDown = false;

    TimeState _time;
    InputState _input;
    RoutineScheduler _routines;
    SceneManager _scenes;
    std::vector<IEngineSystem*> _systems;

    HookList _update;
    HookList _fixed;
    HookList _late;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
};

// Unity-style free helpers for game code.
void Destroy(GameObject* go);
void Destroy(Component* c);
void DontDestroyOnLoad(GameObject& go);

}  // namespace engine
