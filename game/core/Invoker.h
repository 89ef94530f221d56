#pragma once
// Delayed calls on real time: they run while the game is paused for an advertisement too.
// The invoker lives with its scene, so calls still pending when the scene goes are dropped.

#include <functional>
#include <vector>

#include "game/core/Engine.h"

namespace game {

using Invokable = std::function<void()>;

struct InvokableItem {
    Invokable func;
    float executeAtTime = 0.0f;  // real seconds since start-up
};

class Invoker : public Component {
public:
    static Invoker* Instance();
    // Runs `func` once, on the first frame at least `delaySeconds` of real time later.
    static void InvokeDelayed(Invokable func, float delaySeconds);
    static float RealDeltaTime();

    void Update() override;
    std::size_t PendingCount() const { return invokeList.size() + invokeListPendingAddition.size(); }

private:
    static inline Ref<Invoker> _instance;
    std::vector<InvokableItem> invokeList;
    std::vector<InvokableItem> invokeListPendingAddition;
    std::vector<std::size_t> invokeListExecuted;
    float fRealTimeLastFrame = 0.0f;
    float fRealDeltaTime = 0.0f;
};

}  // namespace game
