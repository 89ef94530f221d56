/*
 * Asks for a review ticket, then launches the review flow with it; a routine checks once a frame
 * whether each step's callback has answered. Awake has to come first, as it creates the client and
 * starts the clock the delay is measured from. ShowRateUs applies the conditions and starts the
 * routine, and a failed step is logged and ends the attempt.
 */
#include "game/services/RateUsManager.h"

#include <string>

#include "game/core/DebugLogger.h"

namespace game {
namespace {

// One step's answer; shared with the callback, which may come after the routine has gone.
struct Answer {
    bool arrived = false;
    std::optional<services::ReviewTicket> ticket;
    services::ReviewErrorCode error = services::ReviewErrorCode::NoError;
};

}  // namespace

void RateUsManager::Awake() {
    engine::DontDestroyOnLoad(GetGameObject());
    _startTime = Time::GameTime();
    _reviewManager = services::InAppReview::Create();
}

// Strictly more than the delay: with 90 and a start at 10, time 100 is still too early.
bool RateUsManager::CheckShowTime() const { return _delay < Time::GameTime() - _startTime; }

void RateUsManager::ShowRateUs() {
    if (!CheckShowTime() || _wasShown || !_reviewManager) return;
    StartRoutine(ReviewRoutine());
}

Routine RateUsManager::ReviewRoutine() {
    // Marked before anything can fail: the prompt is attempted once per run, whatever comes of it.
    _wasShown = true;
    DebugLogger::Log("Show RATE US", Color::Magenta());

    auto request = std::make_shared<Answer>();
    _reviewManager->RequestReviewFlow([request](std::optional<services::ReviewTicket> ticket,
                                                services::ReviewErrorCode error) {
        request->arrived = true;
        request->ticket = ticket;
        request->error = error;
    });
    while (!request->arrived) co_await NextFrame{};
    if (request->error != services::ReviewErrorCode::NoError || !request->ticket) {
        // An answer without an error but also without a ticket is a failure too, logged as
        // ErrorUnknown.
        const services::ReviewErrorCode error =
            request->error != services::ReviewErrorCode::NoError ? request->error : services::ReviewErrorCode::ErrorUnknown;
        Log::Error(std::string(services::ReviewErrorName(error)));
        co_return;
    }

    _playReviewInfo = request->ticket;
    auto launch = std::make_shared<Answer>();
    // Checked again because SetReviewClient may have put null here during the frames waited above.
    // The launch and its wait are then skipped, and the untouched answer still reads NoError, so
    // nothing is logged.
    if (_reviewManager) {
        _reviewManager->LaunchReviewFlow(*_playReviewInfo, [launch](services::ReviewErrorCode error) {
            launch->arrived = true;
            launch->error = error;
        });
    }
    while (_reviewManager && !launch->arrived) co_await NextFrame{};
    _playReviewInfo.reset();
    if (launch->error != services::ReviewErrorCode::NoError) {
        Log::Error(std::string(services::ReviewErrorName(launch->error)));
    }
}

}  // namespace game
