#pragma once
// The advertising facade as the rest of the game calls it. Until the ad formats exist, every
// rewarded video answers at once as not shown, so the paid paths are the only ones that give
// anything.

#include <functional>

#include "game/core/Singleton.h"
#include "game/core/Types.h"

namespace game {

class AdmobController : public Singleton<AdmobController> {
public:
    using Action = std::function<void()>;

    // Exactly one of onSuccess, onFailed, onSkipped follows onAnyResult; each may be empty.
    // Until the rewarded format has started, only onFailed is called.
    void ShowRewardedVideo(Action onAnyResult, Action onSuccess, Action onFailed, Action onSkipped);

    ShowResult LastResult() const { return _lastResult; }

private:
    ShowResult _lastResult = ShowResult::Failed;
};

}  // namespace game
