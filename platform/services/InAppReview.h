#pragma once
// The desktop's stand-in for a phone's in-app review flow: first a review ticket is requested,
// then the flow is launched with it; each step answers through its callback, with an error
// code. No store and no network is involved: the simulated flow answers at once, and in a
// window it also logs that the player would be asked for a rating now. Tests set the errors
// it answers with.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace services {

enum class ReviewErrorCode { NoError = 0, StoreUnavailable, NoConnection, InvalidRequest, ErrorUnknown };
std::string_view ReviewErrorName(ReviewErrorCode code);

// What a successful request hands to the launch step.
struct ReviewTicket {
    int id = 0;
};

class InAppReview {
public:
    using RequestCallback = std::function<void(std::optional<ReviewTicket> ticket, ReviewErrorCode error)>;
    using LaunchCallback = std::function<void(ReviewErrorCode error)>;

    virtual ~InAppReview() = default;
    // Answers with a ticket, or with none and an error.
    virtual void RequestReviewFlow(RequestCallback onAnswer) = 0;
    virtual void LaunchReviewFlow(const ReviewTicket& ticket, LaunchCallback onAnswer) = 0;

    // The review flow of this platform.
    static std::unique_ptr<InAppReview> Create();
};

class SimulatedInAppReview : public InAppReview {
public:
    void RequestReviewFlow(RequestCallback onAnswer) override;
    void LaunchReviewFlow(const ReviewTicket& ticket, LaunchCallback onAnswer) override;

    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    int requests = 0;
    int launches = 0;
};

}  // namespace services
