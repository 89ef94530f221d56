#include "game/ads/AdmobController.h"

namespace game {

void AdmobController::ShowRewardedVideo(Action onAnyResult, Action onSuccess, Action onFailed, Action onSkipped) {
    (void)onAnyResult;
    (void)onSuccess;
    (void)onSkipped;
    // Before the rewarded format exists only the failure is reported.
    _lastResult = ShowResult::Failed;
    if (onFailed) onFailed();
}

void AdmobController::ShowInterstitial(InterstitialType type) {
    (void)type;
    // No full-screen format is loaded yet: the request is counted and nothing is shown.
    ++_interstitialRequests;
}

}  // namespace game
