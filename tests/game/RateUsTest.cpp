// The rate-us prompt: not before its delay, at most once per run, errors logged and not retried;
// the managers creator makes the manager with the designer's delay.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/DebugLogger.h"
#include "game/core/ManagersCreator.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/RateUsManager.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class RateUsTest : public testing_support::GameFixture {
protected:
    RateUsTest() { LoadEmptyScene(); }

    // A manager with the given delay over a review flow the test can look into.
    services::SimulatedInAppReview* Manager(float delay) {
        // Instance() gives the one manager that the tests also reach directly. It takes over the
        // review client, so the returned pointer is good only as long as the manager keeps that
        // client.
        RateUsManager* rateUs = RateUsManager::Instance();
        rateUs->Init(delay);
        auto review = std::make_unique<services::SimulatedInAppReview>();
        services::SimulatedInAppReview* seen = review.get();
        rateUs->SetReviewClient(std::move(review));
        return seen;
    }
    // The fixture runs 60 frames per second of game time; a fraction of a frame is cut off.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f)); }
    // Builds the expected line with the same wrapping and colour as the prompt, since the log
    // holds it in that form.
    int Prompts() const { return LogCount(DebugLogger::Wrap("Show RATE US", Color::Magenta())); }
};

TEST_F(RateUsTest, ThePromptWaitsForTheDelayAndIsAttemptedOncePerRun) {
    services::SimulatedInAppReview* review = Manager(2.0f);
    RateUsManager* rateUs = RateUsManager::Instance();
    Seconds(1.0f);
    EXPECT_FALSE(rateUs->CheckShowTime());
    // A call before the delay is over is ignored and does not use up the one attempt: 60 frames
    // are 1 s of the 2 s needed.
    rateUs->ShowRateUs();
    EXPECT_FALSE(rateUs->WasShown());
    EXPECT_EQ(review->requests, 0);

    Seconds(1.5f);  // 2.5 s after the manager was made
    EXPECT_TRUE(rateUs->CheckShowTime());
    rateUs->ShowRateUs();
    EXPECT_TRUE(rateUs->WasShown());
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(review->requests, 1);
    EXPECT_EQ(review->launches, 1);

    // Repeated both straight away and a second later, so neither a running nor a finished review
    // flow lets a second prompt through.
    rateUs->ShowRateUs();
    Seconds(1.0f);
    rateUs->ShowRateUs();
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(review->requests, 1);
}

// One failing review flow: the error each step returns and how many launches should follow.
struct ReviewFailure {
    // Serves twice, as the error name looked for in the log and as the suffix of the test name, so
    // it may hold only letters, digits and underscores.
    const char* name;
    services::ReviewErrorCode requestError;
    services::ReviewErrorCode launchError;
    // A failed request ends the flow before the launch, giving 0. A failed launch has still been
    // tried, giving 1.
    int launches;
};

class RateUsFailureTest : public RateUsTest, public ::testing::WithParamInterface<ReviewFailure> {};

TEST_P(RateUsFailureTest, AFailedStepIsLoggedWithItsErrorAndNotRetried) {
    const ReviewFailure& c = GetParam();
    services::SimulatedInAppReview* review = Manager(0.0f);
    // The errors must be in place before ShowRateUs, which runs the flow.
    review->requestError = c.requestError;
    review->launchError = c.launchError;
    Seconds(0.5f);
    RateUsManager::Instance()->ShowRateUs();
    EXPECT_EQ(LogCount(c.name), 1);
    EXPECT_EQ(review->launches, c.launches);
    // A failure uses up the attempt just as a success does, so the request count stays at 1.
    RateUsManager::Instance()->ShowRateUs();
    EXPECT_EQ(review->requests, 1);
    EXPECT_EQ(Prompts(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RateUsFailureTest,
    ::testing::Values(
        ReviewFailure{"NoConnection", services::ReviewErrorCode::NoConnection, services::ReviewErrorCode::NoError, 0},
        ReviewFailure{"ErrorUnknown", services::ReviewErrorCode::NoError, services::ReviewErrorCode::ErrorUnknown, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RateUsTest, TheManagersCreatorMakesTheManagerWithItsDelayForTheWholeRun) {
    GameObject* go = GameObject::Create("ManagersCreator");
    // While the object is inactive the creator does not run, which leaves time to set the delay.
    // Activating it makes the managers at once, and they pick up the 42 seconds without a frame in
    // between.
    go->SetActive(false);
    auto* creator = go->AddComponent<ManagersCreator>();
    creator->_delayShowRateUs = 42.0f;
    go->SetActive(true);
    ASSERT_TRUE(RateUsManager::IsAwake());
    EXPECT_EQ(RateUsManager::Instance()->Delay(), 42.0f);
    Scene& persistent = Eng().Scenes().PersistentScene();
    // The creator sits in the test's own scene, but its managers must live in the persistent one,
    // so that unloading a scene does not take them along.
    EXPECT_EQ(RateUsManager::Instance()->GetGameObject().GetScene(), &persistent);
    ASSERT_TRUE(AnalyticsManager::IsAwake());
    EXPECT_EQ(AnalyticsManager::Instance()->GetGameObject().GetScene(), &persistent);
}

}  // namespace
