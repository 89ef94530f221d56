/*
 * Runs the game loop: each frame updates time, then takes components and systems through fixed
 * phases in a set order, and finishes with deferred destruction and scene loads. Components sit in
 * one list per frame hook, and each remembers its own index there. Removal during a frame only
 * blanks the entry, and the gaps are closed once the phase's loop has ended, so hooks may enable,
 * disable or destroy components while a list is being walked. New components pass through the
 * start queue before they join these lists.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(IClock* clock) {
    if (g_engine) Log::Error("A second engine was created; the first one is replaced");
    if (!clock) {
        // Without a clock from the caller, the engine owns a fake one, which Frame() moves by a
        // set step, making runs repeatable.
        _ownedClock = std::make_unique<FakeClock>();
        clock = _ownedClock.get();
    }
    _clock = clock;
    g_engine = this;
    Time::Bind(&_time);
    RoutineScheduler::SetCurrent(&_routines);
    _lastNow = _clock->Now();
    _scenes.onSceneUnloading = [this](Scene& scene) {
        for (IEngineSystem* s : _systems) s->SceneUnloading(scene);
    };
}

Engine::~Engine() {
    // Must come first: while scenes are torn down, component hooks and destructors still reach
    // this engine through TryGet().
    Shutdown();
    _routines.StopEverything();
    if (g_engine == this) g_engine = nullptr;
    Time::Bind(nullptr);
    if (RoutineScheduler::Current() == &_routines) RoutineScheduler::SetCurrent(nullptr);
}

// Requires a living engine, since it dereferences the pointer unchecked; use TryGet() where there
// may be none.
Engine& Engine::Get() { return *g_engine; }
Engine* Engine::TryGet() { return g_engine; }

void Engine::AddSystem(IEngineSystem* system) {
    if (std::find(_systems.begin(), _systems.end(), system) == _systems.end()) _systems.push_back(system);
}

void Engine::RemoveSystem(IEngineSystem* system) { std::erase(_systems, system); }

void Engine::Add(HookList& list, Component* c, int Component::*slot) {
    // The slot doubles as a membership mark, so adding a listed component again is harmless.
    if (c->*slot >= 0) return;
    c->*slot = static_cast<int>(list.items.size());
    list.items.push_back(c);
}

void Engine::Remove(HookList& list, Component* c, int Component::*slot) {
    const int i = c->*slot;
    if (i < 0) return;
    // Erasing here would shift later entries under a loop in progress and make their stored slots
    // wrong.
    list.items[i] = nullptr;
    c->*slot = -1;
    ++list.holes;
}

// Closes the gaps while keeping call order: [A, null, C] becomes [A, C], and C's slot changes from
// 2 to 1. Because it moves entries, it must not run while the list is being walked.
void Engine::Compact(HookList& list, int Component::*slot) {
    if (list.holes == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.items.size(); ++r) {
        Component* c = list.items[r];
        if (!c) continue;
        c->*slot = static_cast<int>(w);
        list.items[w++] = c;
    }
    list.items.resize(w);
    list.holes = 0;
}

void Engine::Register(Component* c) {
    if (!c->_noUpdate) Add(_update, c, &Component::_updateSlot);
    if (!c->_noFixedUpdate) Add(_fixed, c, &Component::_fixedSlot);
    if (!c->_noLateUpdate) Add(_late, c, &Component::_lateSlot);
}

void Engine::Unregister(Component* c) {
    Remove(_update, c, &Component::_updateSlot);
    Remove(_fixed, c, &Component::_fixedSlot);
    Remove(_late, c, &Component::_lateSlot);
}

void Engine::QueueStart(Component* c) {
    if (c->_startQueued || c->_started) return;
    c->_startQueued = true;
    _startQueue.emplace_back(c);
}

void Engine::RunStarts() {
    // Components enabled by a Start get theirs in the same phase.
    for (int pass = 0; pass < 8 && !_startQueue.empty(); ++pass) {
        std::vector<Ref<Component>> queue;
        // Swapping gives Start hooks an empty queue to append to while this batch is being walked.
        queue.swap(_startQueue);
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            c->_startQueued = false;
            // A component disabled before its turn is dropped without Start. Its queue mark is
            // already cleared, so enabling it later queues it again.
            if (c->_started || !c->_enabledState) continue;
            // Set before the call, so a component that switches itself off and on inside Start is
            // registered directly, not queued for a second Start.
            c->_started = true;
            c->Start();
            if (c->_enabledState) Register(c);
        }
    }
}

// Turns variable frame time into equal steps and carries the rest over. With a step of 0.02 and
// 0.05 accumulated, two steps run and 0.01 remains for the next frame.
void Engine::RunFixedSteps() {
    const float step = _time.fixedDeltaTime;
    _fixedAccumulator += _time.deltaTime;
    // Never spiral: at most a handful of steps per frame.
    int steps = 0;
    // The small tolerance lets a sum that rounding left just under a full step still count as one.
    while (_fixedAccumulator >= step - 1e-7 && steps < 8) {
        _fixedAccumulator -= step;
        ++steps;
        _time.inFixedStep = true;
        _time.fixedTime += step;
        // The length is taken once, so components added by a hook wait for the next step. Indexing
        // stays valid if the vector reallocates; an iterator would not.
        const std::size_t n = _fixed.items.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = _fixed.items[i];
            if (!c) continue;
            c->FixedUpdate();
            if (c->_noFixedUpdate) Remove(_fixed, c, &Component::_fixedSlot);
        }
        for (IEngineSystem* s : _systems) s->FixedStep(step);
        _time.inFixedStep = false;
    }
    // Drops the backlog once the limit is hit: with 0.3 accumulated and a step of 0.02, eight
    // steps use 0.16 and the other 0.14 is discarded.
    if (steps == 8) _fixedAccumulator = 0.0;
    Compact(_fixed, &Component::_fixedSlot);
}

void Engine::Frame() {
    if (_ownedClock && _clock == _ownedClock.get()) _ownedClock->Advance(_fakeStep);
    const double now = _clock->Now();
    // The first frame has zero length, so time spent between construction and the loop's start
    // doesn't reach the game.
    double raw = _firstFrame ? 0.0 : now - _lastNow;
    _firstFrame = false;
    _lastNow = now;
    if (raw < 0.0) raw = 0.0;
    // Caps the delta after a long stall; realtimeSinceStartup below still follows the clock in
    // full.
    const float unscaled = static_cast<float>(std::min<double>(raw, _time.maximumDeltaTime));
    _time.realtimeSinceStartup = now;
    _time.unscaledDeltaTime = unscaled;
    _time.unscaledTime += unscaled;
    // A time scale of 0 stops game time and adds nothing to the fixed steps, while the unscaled
    // values keep moving.
    _time.deltaTime = unscaled * _time.timeScale;
    _time.gameTime += _time.deltaTime;
    ++_time.frameCount;
    _routines.SetClocks(_time.frameCount, _time.gameTime, _time.realtimeSinceStartup, false);

    // 1. input
    for (IEngineSystem* s : _systems) s->Input();
    // 2. fixed steps
    RunFixedSteps();
    // 3. start
    RunStarts();
    // 4. update
    {
        // Components started in the phase above are already listed and get their first Update in
        // this frame; those registered from here on wait for the next.
        const std::size_t n = _update.items.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = _update.items[i];
            if (!c) continue;
            c->Update();
            if (c->_noUpdate) Remove(_update, c, &Component::_updateSlot);
        }
        Compact(_update, &Component::_updateSlot);
    }
    // 5. routines
    _routines.ResumeFramePhase(_time.frameCount, _time.gameTime, _time.realtimeSinceStartup);
    // 6. late update
    {
        const std::size_t n = _late.items.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = _late.items[i];
            if (!c) continue;
            c->LateUpdate();
            if (c->_noLateUpdate) Remove(_late, c, &Component::_lateSlot);
        }
        Compact(_late, &Component::_lateSlot);
    }
    // 7. animate, 8. render
    for (IEngineSystem* s : _systems) s->Animate(_time.deltaTime, unscaled);
    for (IEngineSystem* s : _systems) s->Render();
    // 9. end of frame
    _routines.ResumeEndOfFramePhase(_time.frameCount);
    // 10. destroy
    RunDestroys();
    // 11. scene loads
    _scenes.ProcessLoads();
    _input.BeginFrame();
}

void Engine::RunFrames(int count) {
    // A quit request is noticed between frames, so the current frame completes all its phases.
    for (int i = 0; i < count && !_quitRequested; ++i) Frame();
}

// Only marks and queues the object; it stays usable until the frame's destroy phase. Repeated
// requests are ignored.
void Engine::Destroy(GameObject* go) {
    if (!go || go->IsDestroyPending()) return;
    go->MarkDestroyPending();
    _destroyObjects.emplace_back(go);
}

void Engine::Destroy(Component* c) {
    if (!c || c->_destroyPending) return;
    c->_destroyPending = true;
    _destroyComponents.emplace_back(c);
}

void Engine::DestroyImmediate(GameObject* go) {
    if (!go) return;
    // The destroy hooks run while the object is still attached to its parent. Only then is it
    // detached, because the scene hands over ownership of roots, and releasing that pointer frees
    // the object.
    go->DestroyTreeNow();
    if (GameObject* parent = go->Parent()) {
        go->SetParentInternal(nullptr);  // becomes a root of its scene, then goes
        (void)parent;
    }
    if (Scene* scene = go->GetScene()) {
        std::unique_ptr<GameObject> owned = scene->TakeRoot(go);
        owned.reset();
    }
}

void Engine::RunDestroys() {
    // Destroy hooks may request more destruction, which later passes pick up; after four passes
    // the remainder waits for the next frame.
    for (int pass = 0; pass < 4 && (!_destroyComponents.empty() || !_destroyObjects.empty()); ++pass) {
        std::vector<Ref<Component>> comps;
        comps.swap(_destroyComponents);
        for (auto& ref : comps) {
            if (Component* c = ref.Get()) c->GetGameObject().DestroyComponentNow(c);
        }
        std::vector<Ref<GameObject>> objs;
        objs.swap(_destroyObjects);
        for (auto& ref : objs) {
            if (GameObject* go = ref.Get()) DestroyImmediate(go);
        }
    }
}

void Engine::ForEachComponent(const std::function<void(Component&)>& f, bool includeInactive) {
    for (Scene* scene : _scenes.LoadedScenes()) {
        for (GameObject* root : scene->RootObjects()) {
            root->ForEachInHierarchy(
                [&](GameObject& go) {
                    // The size is read again on each turn, so a callback may add components during
                    // the walk.
                    for (std::size_t i = 0; i < go.Components().size(); ++i) f(*go.Components()[i]);
                },
                includeInactive);
        }
    }
}

void Engine::SetApplicationPaused(bool paused) {
    ForEachComponent([&](Component& c) { c.OnApplicationPause(paused); }, true);
}

void Engine::Shutdown() {
    if (_shutDown) return;
    // Set before the hooks, so a nested call, or the later one from the destructor, returns at
    // once. Quit hooks then run while the scenes are still loaded.
    _shutDown = true;
    ForEachComponent([](Component& c) { c.OnApplicationQuit(); }, true);
    _scenes.UnloadAll();
    _routines.StopEverything();
}

void Destroy(GameObject* go) { Engine::Get().Destroy(go); }
void Destroy(Component* c) { Engine::Get().Destroy(c); }
void DontDestroyOnLoad(GameObject& go) { Engine::Get().Scenes().DontDestroyOnLoad(go); }

}  // namespace engine
