/*
 * Answers both steps of a review inside the call itself, with whatever error the public fields
 * hold, and counts the calls.
 */
#include "platform/services/InAppReview.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace services {

std::string_view ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::StoreUnavailable: return "StoreUnavailable";
        case ReviewErrorCode::NoConnection: return "NoConnection";
        case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
        case ReviewErrorCode::ErrorUnknown: return "ErrorUnknown";
    }
    return "ErrorUnknown";
}

std::unique_ptr<InAppReview> InAppReview::Create() { return std::make_unique<SimulatedInAppReview>(); }

void SimulatedInAppReview::RequestReviewFlow(RequestCallback onAnswer) {
    ++requests;
    if (!onAnswer) return;
    // A failed request has already been counted, so ticket ids can skip: if the first request
    // fails and the second succeeds, the first ticket handed out has id 2.
    if (requestError != ReviewErrorCode::NoError) {
        onAnswer(std::nullopt, requestError);
        return;
    }
    onAnswer(ReviewTicket{requests}, ReviewErrorCode::NoError);
}

void SimulatedInAppReview::LaunchReviewFlow(const ReviewTicket& ticket, LaunchCallback onAnswer) {
    (void)ticket;
    ++launches;
    // The log line needs both a successful outcome and a window; the counter and the callback
    // depend on neither.
    if (launchError == ReviewErrorCode::NoError && !engine::Application::IsHeadless()) {
        engine::Log::Info("In-app review: the player would be asked to rate " + engine::Application::ProductName() +
                          " now");
    }
    if (onAnswer) onAnswer(launchError);
}

}  // namespace services
