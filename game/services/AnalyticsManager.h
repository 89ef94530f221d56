#pragma once
// The analytics service of the game: hands each event to the desktop's analytics stand-in
// (one JSON line per event in the data folder). Made by the managers creator, or by the first
// event sent; lives for the whole run.

#include <string>

#include "game/core/Singleton.h"
#include "game/services/IAnalyticsService.h"

namespace game {

class AnalyticsManager : public Singleton<AnalyticsManager>, public IAnalyticsService {
public:
    // Called once by the managers creator.
    void Init();
    void LogEvent(const std::string& eventKey) override;
};

}  // namespace game
