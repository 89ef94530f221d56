#include "game/core/Invoker.h"

#include <algorithm>

namespace game {

Invoker* Invoker::Instance() {
    if (Invoker* i = _instance.Get()) return i;
    Invoker* found = engine::FindObjectOfType<Invoker>();
    if (!found) found = GameObject::Create("Invoker")->AddComponent<Invoker>();
    _instance = found;
    return found;
}

void Invoker::InvokeDelayed(Invokable func, float delaySeconds) {
    Invoker* self = Instance();
    // While the game clock still reads 0 (the first frame) the delay counts from zero.
    const float now = Time::GameTime() == 0.0 ? 0.0f : static_cast<float>(Time::RealtimeSinceStartup());
    self->invokeListPendingAddition.push_back({std::move(func), now + delaySeconds});
}

float Invoker::RealDeltaTime() { return Instance()->fRealDeltaTime; }

void Invoker::Update() {
    const float now = static_cast<float>(Time::RealtimeSinceStartup());
    fRealDeltaTime = now - fRealTimeLastFrame;
    fRealTimeLastFrame = now;
    for (auto& item : invokeListPendingAddition) invokeList.push_back(std::move(item));
    invokeListPendingAddition.clear();
    // Calls queued by these functions land in the pending list and wait for the next frame.
    for (std::size_t i = 0; i < invokeList.size(); ++i) {
        if (invokeList[i].executeAtTime <= now) {
            Invokable f = invokeList[i].func;
            invokeListExecuted.push_back(i);
            if (f) f();
        }
    }
    for (auto it = invokeListExecuted.rbegin(); it != invokeListExecuted.rend(); ++it) {
        invokeList.erase(invokeList.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    invokeListExecuted.clear();
}

}  // namespace game
