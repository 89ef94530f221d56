#pragma once
// Finding objects across every loaded scene, the persistent one included.

#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

// First component of type T on an active object (or any object with includeInactive).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    Engine::Get().ForEachComponent(
        [&](Component& c) {
            if (!found) found = dynamic_cast<T*>(&c);
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine::Get().ForEachComponent(
        [&](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
        },
        includeInactive);
    return out;
}

// First active object with this exact name.
GameObject* FindGameObject(std::string_view name);

}  // namespace engine
