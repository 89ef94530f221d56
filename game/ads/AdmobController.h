#pragma once
// The advertising facade as the rest of the game calls it. Until the ad formats exist, every
// rewarded video answers at once as not shown, so the paid paths are the only ones that give
// anything, and no interstitial is ever loaded, so none is shown.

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

    // Shows the interstitial of that kind when ads are on and one is loaded; otherwise nothing
    // is shown. Nothing is returned either way.
    void ShowInterstitial(InterstitialType type);

    ShowResult LastResult() const { return _lastResult; }
    int InterstitialRequests() const { return _interstitialRequests; }

private:
    ShowResult _lastResult = ShowResult::Failed;
    int _interstitialRequests = 0;
};

}  // namespace game
