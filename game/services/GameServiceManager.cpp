#include "game/services/GameServiceManager.h"

namespace game {

// Kept across scene loads from creation on: a manager first made by a report in a location
// scene must not go down with that scene.
void GameServiceManager::Awake() { engine::DontDestroyOnLoad(GetGameObject()); }

void GameServiceManager::Start() { Log::Info("GameServiceManager started!"); }

void GameServiceManager::SetActiveService(std::unique_ptr<IGameService> service) {
    StopAllRoutines();
    _activeService = std::move(service);
}

bool GameServiceManager::IsAutheticated() const { return _activeService && _activeService->IsAuthenticated(); }

void GameServiceManager::ReportProgress(const std::string& achievementId, float percentProgress) {
    if (!IsAutheticated()) return;
    StartRoutine(_activeService->ReportAchievementProgress(achievementId, percentProgress));
}

}  // namespace game
