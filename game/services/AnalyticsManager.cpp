/*
 * Appends each event key to the analytics file and keeps its object across scene loads.
 */
#include "game/services/AnalyticsManager.h"

#include "platform/services/AnalyticsFile.h"

namespace game {

void AnalyticsManager::Init() { engine::DontDestroyOnLoad(GetGameObject()); }

void AnalyticsManager::LogEvent(const std::string& eventKey) { services::AnalyticsFile::Append(eventKey); }

}  // namespace game
