/*
 * Drives a component through waking, enabling, disabling and destruction, and keeps the engine's
 * lists in step with it. Changes to the enabled flag and the first wake-up both end in
 * RefreshEnabledState, which compares the wanted state with the last delivered one and acts only
 * on a difference. That comparison keeps OnEnable and OnDisable strictly alternating.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

// The engine's lists hold raw pointers, so the component must leave them before its memory goes.
// If RunDestroy already did this, the slots are -1 and Unregister changes nothing.
Component::~Component() {
    if (Engine* e = Engine::TryGet()) {
        e->Unregister(this);
        if (_routineCount > 0) e->Routines().StopAll(this);
    }
}

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
const std::string& Component::Name() const { return _gameObject->Name(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshEnabledState();
}

bool Component::IsActiveAndEnabled() const { return _enabledState; }

// Base hooks mark themselves as not overridden; the engine then drops the component from that
// hook's list, so only real work is called every frame.
void Component::Update() { _noUpdate = true; }
void Component::FixedUpdate() { _noFixedUpdate = true; }
void Component::LateUpdate() { _noLateUpdate = true; }

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine* e = Engine::TryGet();
    if (!e) return {};
    return e->Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Engine* e = Engine::TryGet()) e->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (_routineCount == 0) return;
    if (Engine* e = Engine::TryGet()) e->Routines().StopAll(this);
}

void Component::RunAwake() {
    if (_awoken || _destroyed) return;
    _awoken = true;
    Awake();
    RefreshEnabledState();
}

void Component::RefreshEnabledState() {
    const bool should = _awoken && _enabled && !_destroyed && _gameObject->ActiveInHierarchy();
    if (should == _enabledState) return;
    // Stored before the hooks run, so a hook that toggles the component compares against the new
    // state instead of repeating this transition.
    _enabledState = should;
    Engine* e = Engine::TryGet();
    if (should) {
        if (e) {
            // Before its first Start a component is only queued; RunStarts registers it for the
            // frame hooks afterwards.
            if (_started) {
                e->Register(this);
            } else {
                e->QueueStart(this);
            }
        }
        OnEnable();
    } else {
        if (e) e->Unregister(this);
        StopAllRoutines();
        OnDisable();
    }
}

void Component::RunDestroy() {
    if (_destroyed) return;
    const bool wasAwake = _awoken;
    if (_enabledState) {
        _enabledState = false;
        if (Engine* e = Engine::TryGet()) e->Unregister(this);
        StopAllRoutines();
        OnDisable();
    }
    _destroyed = true;
    // Also ends routines started by OnDisable just above, or by a component that was never
    // enabled.
    StopAllRoutines();
    if (wasAwake) OnDestroy();
}

}  // namespace engine
