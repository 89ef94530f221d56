#pragma once
// Components: behaviour attached to a game object. The engine calls the hooks below; each one
// documents when it runs. Override only what you need: an Update, FixedUpdate or LateUpdate
// that is not overridden costs nothing after the first frame.

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;

// What a collision hook is told about the other body.
struct Collision {
    class Component* collider = nullptr;  // the other collider component
    GameObject* gameObject = nullptr;      // its object
    glm::vec3 relativeVelocity{0.0f};
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    // Enabled flag of this component alone; the object's active state also counts.
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines run on behalf of this component; disabling or destroying it ends them.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // --- Hooks -------------------------------------------------------------------------
    // Once, right after the component is added to an object that is active in the hierarchy,
    // or when its object first becomes active. Other components added in the same template or
    // scene build may not have had their Awake yet.
    virtual void Awake() {}
    // Every time the component becomes active and enabled (after Awake the first time).
    virtual void OnEnable() {}
    // Once, before the first Update (and before the first FixedUpdate), in the frame after it
    // was enabled, or in the same frame when it was enabled before the frame's start phase.
    virtual void Start() {}
    // Every frame while active and enabled, after Start.
    virtual void Update();
    // Every fixed step while active and enabled, before the physics step.
    virtual void FixedUpdate();
    // Every frame after Update and after routines waiting for the next frame.
    virtual void LateUpdate();
    // When the component stops being active and enabled, including before destruction.
    virtual void OnDisable() {}
    // Once, when the component or its object is destroyed (only when Awake ran).
    virtual void OnDestroy() {}
    // Physics reports, after each fixed step (the other collider and its object).
    virtual void OnTriggerEnter(Component& other) { (void)other; }
    virtual void OnTriggerStay(Component& other) { (void)other; }
    virtual void OnTriggerExit(Component& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    // The application lost or regained focus (true = paused), and is about to quit.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentLists;

    void Attach(GameObject& owner) { _gameObject = &owner; }
    // Lifecycle driven by GameObject and Engine.
    void RunAwake();
    void RefreshEnabledState();
    void RunDestroy();

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledState = false;  // OnEnable delivered and OnDisable not yet
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
    bool _destroyPending = false;
    // Hooks the engine has learnt are not overridden.
    bool _noUpdate = false;
    bool _noFixedUpdate = false;
    bool _noLateUpdate = false;
    // Slots in the engine's per-hook lists, -1 when not listed.
    int _updateSlot = -1;
    int _fixedSlot = -1;
    int _lateSlot = -1;
    int _routineCount = 0;

public:
    // Internal bookkeeping for the routine scheduler.
    int& RoutineCounter() { return _routineCount; }
};

}  // namespace engine
