#include "game/ads/AdmobController.h"

namespace game {

void AdmobController::ShowRewardedVideo(Action onAnyResult, Action onSuccess, Action onFailed, Action onSkipped) {
    (void)onSuccess;
    (void)onSkipped;
    // No rewarded format is loaded yet: the request fails at once.
    _lastResult = ShowResult::Failed;
    if (onAnyResult) onAnyResult();
    if (onFailed) onFailed();
}

}  // namespace game
