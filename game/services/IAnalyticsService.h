#pragma once
// An analytics service as the game sees it: events are names only, without parameters.

#include <string>

namespace game {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void LogEvent(const std::string& eventKey) = 0;
};

}  // namespace game
