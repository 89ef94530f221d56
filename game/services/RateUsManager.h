#pragma once
// Asks the platform's in-app review flow to let the player rate the game: at most once per run,
// and not before a delay (seconds of game time) after the manager was made. The platform
// decides whether a review dialogue actually shows. Made by the managers creator, which sets
// the delay; lives for the whole run.

#include <memory>
#include <optional>

#include "game/core/Singleton.h"
#include "platform/services/InAppReview.h"

namespace game {

class RateUsManager : public Singleton<RateUsManager> {
public:
    void Init(float delay) { _delay = delay; }
    // The delay has passed.
    bool CheckShowTime() const;
    // Called by the menu at every entry after the first one of the run; does nothing before the
    // delay or once the prompt was attempted in this run.
    void ShowRateUs();

    float Delay() const { return _delay; }
    bool WasShown() const { return _wasShown; }
    // Replaces the review client; tests use it.
    void SetReviewClient(std::unique_ptr<services::InAppReview> client) { _reviewManager = std::move(client); }

    void Awake() override;

private:
    Routine ReviewRoutine();

    float _delay = 90.0f;
    bool _wasShown = false;
    double _startTime = 0.0;
    std::unique_ptr<services::InAppReview> _reviewManager;
    std::optional<services::ReviewTicket> _playReviewInfo;
};

}  // namespace game
