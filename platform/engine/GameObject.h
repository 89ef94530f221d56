#pragma once
// A game object: a name, a tag, a layer, an active flag, a transform, its components and its
// children. Objects are owned by their scene (roots) or by their parent (children); everyone
// else keeps a Ref. Destroy() is deferred to the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // Creates a root object in the active scene (or under `parent`).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Creates a root object in the given scene.
    static GameObject* CreateIn(Scene& scene, std::string name);

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return *_tag; }
    void SetTag(std::string_view tag) {
        _tag = &InternTag(tag);
        ++_stateVersion;
        NoteChange();
    }
    bool CompareTag(std::string_view tag) const { return *_tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) {
        _layer = layer;
        ++_stateVersion;
        NoteChange();
    }
    // Grows with every change of the tag or the layer.
    std::uint32_t StateVersion() const { return _stateVersion; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }
    GameObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    bool IsDestroyPending() const { return _destroyPending; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Walks this object and its descendants, depth first, parents before children.
    template <class F>
    void ForEachInHierarchy(F&& f, bool includeInactive = true);

    // --- Used by the engine ------------------------------------------------------------
    void SetParentInternal(GameObject* parent, int index = -1);
    void MoveToScene(Scene& scene);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void MarkDestroyPending() { _destroyPending = true; }
    // Marks a tree under construction (templates): no Awake or OnEnable until finished.
    void SetConstructing(bool constructing);
    void RefreshActiveInHierarchy();
    void DestroyComponentNow(Component* component);
    void DestroyTreeNow();  // runs OnDisable and OnDestroy for the whole tree; does not delete

    // A watched object appends itself to its watcher's list at the first change of its world
    // matrix, tag or layer after the watcher last cleared its note, so a watcher with
    // thousands of objects visits only those that changed. One list per object; every Watch
    // is paired with an Unwatch.
    void Watch(std::vector<GameObject*>& changes);
    void Unwatch();
    bool ChangeNoted() const { return _changeNoted; }
    void ClearChangeNote() { _changeNoted = false; }
    void NoteChange() {
        if (_changes && !_changeNoted) {
            _changeNoted = true;
            _changes->push_back(this);
        }
    }

    explicit GameObject(std::string name);

private:
    friend class Scene;
    friend class Transform;
    Component* AddComponentInternal(std::unique_ptr<Component> component);

    // A game uses a handful of tags on thousands of objects: each object points at the one
    // shared copy of its tag's text.
    static const std::string& InternTag(std::string_view tag);

    std::string _name;
    const std::string* _tag = &InternTag("Untagged");
    int _layer = 0;
    std::uint32_t _stateVersion = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _constructing = false;
    bool _destroyPending = false;
    bool _treeDestroyed = false;
    bool _changeNoted = false;
    std::uint32_t _watchers = 0;
    std::vector<GameObject*>* _changes = nullptr;
    Transform _transform{*this};
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

// --- Template definitions -------------------------------------------------------------

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponentInternal(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (c->_destroyed) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (c->_destroyed) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class F>
void GameObject::ForEachInHierarchy(F&& f, bool includeInactive) {
    if (!includeInactive && !_activeInHierarchy) return;
    f(*this);
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->ForEachInHierarchy(f, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->ForEachInHierarchy(
        [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->_parent) {
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace engine
