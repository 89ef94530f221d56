/*
 * Keeps the tree of game objects and the active state that runs through it. A parent owns its
 * children and a scene owns its roots, so moving an object means handing its unique_ptr from one
 * list to another. Creating, reparenting and switching objects on or off all end in
 * RefreshActiveInHierarchy, which wakes components or updates their enabled state and then goes
 * down to the children. Destruction has two stages: DestroyTreeNow runs the destroy hooks, and the
 * destructor frees the memory.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

// Equal tags give the same string object, and set nodes do not move, so the returned reference
// stays valid as more tags are added. The default tag skips the lock.
const std::string& GameObject::InternTag(std::string_view tag) {
    static const std::string untagged = "Untagged";
    if (tag == untagged) return untagged;
    // Never freed: objects that outlive the statics may still read their tags.
    static std::mutex mutex;
    static auto* tags = new std::set<std::string, std::less<>>();
    std::lock_guard lock(mutex);
    auto it = tags->find(tag);
    if (it == tags->end()) it = tags->emplace(tag).first;
    return *it;
}

GameObject::~GameObject() {
    // Components go first, children after: the same order as their OnDestroy calls.
    while (!_components.empty()) _components.pop_back();
    while (!_children.empty()) _children.pop_back();
    // The watcher's list holds plain pointers, so a noted object must remove itself before it
    // goes.
    if (_changes && _changeNoted) std::erase(*_changes, this);
}

void GameObject::Watch(std::vector<GameObject*>& changes) {
    // An object reports to one list at a time. Switching lists takes it out of the old one and
    // clears the note, so it can be noted afresh in the new one.
    if (_changes && _changes != &changes && _changeNoted) std::erase(*_changes, this);
    if (_changes != &changes) _changeNoted = false;
    _changes = &changes;
    ++_watchers;
}

void GameObject::Unwatch() {
    // Only the last of several watchers disconnects the list; a surplus call does nothing.
    if (_watchers == 0 || --_watchers > 0) return;
    if (_changes && _changeNoted) std::erase(*_changes, this);
    _changes = nullptr;
    _changeNoted = false;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    if (parent) {
        auto go = std::make_unique<GameObject>(std::move(name));
        GameObject* raw = go.get();
        GameObject& p = parent->GetGameObject();
        raw->_scene = p._scene;
        raw->_parent = &p;
        p._children.push_back(std::move(go));
        raw->RefreshActiveInHierarchy();
        return raw;
    }
    // Without a parent the object becomes a root of the active scene, or of the persistent scene
    // when none is active.
    Scene* scene = SceneManager::Get().ActiveScene();
    if (!scene) scene = &SceneManager::Get().PersistentScene();
    return CreateIn(*scene, std::move(name));
}

GameObject* GameObject::CreateIn(Scene& scene, std::string name) {
    auto go = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = go.get();
    raw->_scene = &scene;
    scene.AddRoot(std::move(go));
    raw->RefreshActiveInHierarchy();
    return raw;
}

Component* GameObject::AddComponentInternal(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->Attach(*this);
    _components.push_back(std::move(component));
    // Runs after the component is stored, so its Awake can already find it on the object. On an
    // inactive object Awake waits for the first activation.
    if (_activeInHierarchy) raw->RunAwake();
    return raw;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

// Holds the object inactive while it is being assembled. Components added meanwhile wake when the
// flag is cleared, by which time all of them are attached.
void GameObject::SetConstructing(bool constructing) {
    _constructing = constructing;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    if (_treeDestroyed) return;
    const bool parentActive = _parent ? _parent->_activeInHierarchy : true;
    // An object is active only if its own flag and its parent are: under an inactive parent,
    // SetActive(true) sets the flag but wakes nothing yet.
    const bool now = _activeSelf && parentActive && !_constructing;
    if (now != _activeInHierarchy) {
        _activeInHierarchy = now;
        // Index loop: hooks may add components to this object.
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c->_destroyed) continue;
            if (now && !c->_awoken) {
                c->RunAwake();
            } else {
                c->RefreshEnabledState();
            }
            if (_activeInHierarchy != now) return;  // a hook changed our state; it has refreshed
        }
    }
    // Children read this object's flag, so they come after it has been updated.
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActiveInHierarchy();
}

int GameObject::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    const int current = SiblingIndex();
    if (current < 0) return;
    auto self = std::move(list[current]);
    list.erase(list.begin() + current);
    // Clamped after the removal, so the index is the final position: in A, B, C, moving A to 2
    // gives B, C, A, and so does 99.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetParentInternal(GameObject* parent, int index) {
    // The same parent returns at once, so the index is ignored; SetSiblingIndex does the
    // reordering.
    if (parent == _parent) return;
    std::unique_ptr<GameObject> self;
    if (_parent) {
        auto& siblings = _parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = _scene->TakeRoot(this);
    }
    _parent = parent;
    if (parent) {
        auto& siblings = parent->_children;
        // A negative or too large index appends.
        if (index < 0 || index > static_cast<int>(siblings.size())) index = static_cast<int>(siblings.size());
        siblings.insert(siblings.begin() + index, std::move(self));
        if (parent->_scene != _scene) {
            ForEachInHierarchy([&](GameObject& go) { go._scene = parent->_scene; });
        }
    } else {
        _scene->AddRoot(std::move(self), index);
    }
    // World transforms depend on the parent chain, and the new parent may differ in active state.
    _transform.MarkTreeDirty();
    RefreshActiveInHierarchy();
}

void GameObject::MoveToScene(Scene& scene) {
    if (_parent) {
        Log::Warning("Only root objects can move to another scene: " + _name);
        return;
    }
    if (_scene == &scene) return;
    auto self = _scene->TakeRoot(this);
    ForEachInHierarchy([&](GameObject& go) { go._scene = &scene; });
    scene.AddRoot(std::move(self));
}

void GameObject::DestroyComponentNow(Component* component) {
    auto it = std::find_if(_components.begin(), _components.end(),
                           [&](const auto& p) { return p.get() == component; });
    if (it == _components.end()) return;
    component->RunDestroy();
    // Look again: OnDestroy may have added components.
    it = std::find_if(_components.begin(), _components.end(), [&](const auto& p) { return p.get() == component; });
    _components.erase(it);
}

void GameObject::DestroyTreeNow() {
    if (_treeDestroyed) return;
    // Marked before any hook runs: a nested call then returns at once, and
    // RefreshActiveInHierarchy leaves the object alone.
    _treeDestroyed = true;
    _destroyPending = true;
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->RunDestroy();
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->DestroyTreeNow();
    // Cleared last, so the destroy hooks still see the state the object had before.
    _activeInHierarchy = false;
}

}  // namespace engine
