#pragma once
// Lazily created singleton components. `Instance()` returns the live instance, finding it in
// the loaded scenes or making it (from the class's template when it names one, otherwise as a
// new object named after the full class name). Derived classes that override OnEnable or
// OnDisable call the Singleton versions first.

#include <algorithm>
#include <atomic>
#include <cxxabi.h>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "game/core/Engine.h"

namespace game {

// "game::GameManager" for game::GameManager.
template <class T>
std::string FullTypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

template <class T>
std::string ShortTypeName() {
    const std::string full = FullTypeName<T>();
    const auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

// A class may name a stored object template to be made from: `static constexpr const char*
// kTemplateName = "...";` (empty means the full class name).
template <class T>
concept HasTemplateMarker = requires { T::kTemplateName; };

// Thread-safe list of subscribers for the activation events.
template <class... Args>
class SingletonEvent {
public:
    using Callback = std::function<void(Args...)>;
    using Token = std::uint64_t;
    Token Subscribe(Callback cb) {
        std::lock_guard lock(_mutex);
        const Token t = ++_next;
        _subs.push_back({t, std::move(cb)});
        return t;
    }
    void Unsubscribe(Token t) {
        std::lock_guard lock(_mutex);
        std::erase_if(_subs, [t](const auto& s) { return s.first == t; });
    }
    bool HasSubscribers() const {
        std::lock_guard lock(_mutex);
        return !_subs.empty();
    }
    void Raise(Args... args) const {
        std::vector<Callback> copy;
        {
            std::lock_guard lock(_mutex);
            for (const auto& s : _subs) copy.push_back(s.second);
        }
        for (const auto& cb : copy) cb(args...);
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::pair<Token, Callback>> _subs;
    Token _next = 0;
};

template <class T>
class Singleton : public Component {
public:
    using OnActivatedDelegate = SingletonEvent<bool, std::type_index>;
    using OnActivatedDelegateT = SingletonEvent<bool>;

    static T* Instance();
    static bool IsAwake() { return _instance.IsAlive(); }
    static void SetInstance(T* instance) { _instance = instance; }
    static T* Activate(Transform* parent = nullptr);

    // Raised with (enabled, class) and with (enabled) when an instance is enabled or disabled.
    static OnActivatedDelegate onActivated;
    static OnActivatedDelegateT OnActivated;

    void SetParent(std::string_view parentGOName);
    void CloseWindowAndDestroy() { engine::Destroy(&GetGameObject()); }

protected:
    void OnEnable() override {
        if (onActivated.HasSubscribers()) onActivated.Raise(true, std::type_index(typeid(T)));
        if (OnActivated.HasSubscribers()) OnActivated.Raise(true);
    }
    void OnDisable() override {
        if (onActivated.HasSubscribers()) onActivated.Raise(false, std::type_index(typeid(T)));
        if (OnActivated.HasSubscribers()) OnActivated.Raise(false);
    }
    void OnApplicationQuit() override { _instance.Reset(); }

private:
    static inline Ref<T> _instance;
};

template <class T>
typename Singleton<T>::OnActivatedDelegate Singleton<T>::onActivated;
template <class T>
typename Singleton<T>::OnActivatedDelegateT Singleton<T>::OnActivated;

template <class T>
T* Singleton<T>::Instance() {
    if (T* t = _instance.Get()) return t;
    T* found = engine::FindObjectOfType<T>();
    _instance = found;
    if (found) {
        const std::size_t count = engine::FindObjectsOfType<T>().size();
        if (count > 1) {
            Log::Error("There are " + std::to_string(count) + " live instances of singleton " + ShortTypeName<T>() +
                       "; the first one found is used");
        }
        return found;
    }
    const std::string name = FullTypeName<T>();
    GameObject* go = engine::FindGameObject(name);
    if (!go) go = engine::FindGameObject(name + "(Clone)");
    if (!go) {
        if constexpr (HasTemplateMarker<T>) {
            const std::string templateName =
                std::string(T::kTemplateName).empty() ? name : std::string(T::kTemplateName);
            if (const engine::TemplatePtr t = engine::TemplateRegistry::Find(templateName)) {
                go = engine::Instantiate(*t);
            }
        }
    }
    if (!go) go = GameObject::Create(name);
    T* component = go->GetComponent<T>();
    if (!component) component = go->AddComponent<T>();
    _instance = component;
    return component;
}

template <class T>
T* Singleton<T>::Activate(Transform* parent) {
    T* t = Instance();
    t->GetGameObject().SetActive(true);
    if (parent) t->GetTransform().SetParent(parent, true);
    return t;
}

template <class T>
void Singleton<T>::SetParent(std::string_view parentGOName) {
    if (parentGOName.empty()) return;
    GameObject* parent = engine::FindGameObject(parentGOName);
    if (!parent) parent = GameObject::Create(std::string(parentGOName));
    GetTransform().SetParent(&parent->GetTransform(), false);
}

}  // namespace game
