#include "game/services/GameServiceManager.h"

#include <algorithm>

#include "game/services/FakeService.h"

namespace game {
namespace {

// The service sign-in uses. The desktop has no game-services network yet, so the offline one
// stands in; a desktop network service is chosen here once it exists.
std::unique_ptr<IGameService> MakeGameService() { return std::make_unique<FakeService>(); }

}  // namespace

// Kept across scene loads from creation on: a manager first made by a report in a location
// scene must not go down with that scene.
void GameServiceManager::Awake() { engine::DontDestroyOnLoad(GetGameObject()); }

void GameServiceManager::Start() { Log::Info("GameServiceManager started!"); }

void GameServiceManager::Auth(std::function<void(bool)> onComplete, bool silent) {
    std::unique_ptr<IGameService> service = _serviceFactory ? _serviceFactory() : MakeGameService();
    if (!service) {
        Log::Error("No game service could be made; sign-in failed");
        if (onComplete) onComplete(false);
        return;
    }
    SetActiveService(std::move(service));
    // Held here as well: a completion that signs in again replaces the active service while
    // this one is still answering.
    const std::shared_ptr<IGameService> active = _activeService;
    active->Auth(std::move(onComplete), silent);
}

void GameServiceManager::SetActiveService(std::unique_ptr<IGameService> service) {
    StopAllRoutines();
    _inFlight.clear();
    _activeService = std::move(service);
}

bool GameServiceManager::IsAutheticated() const { return _activeService && _activeService->IsAuthenticated(); }

bool GameServiceManager::InFlight(const std::string& achievementId) const {
    return std::find(_inFlight.begin(), _inFlight.end(), achievementId) != _inFlight.end();
}

Routine GameServiceManager::OneAtATime(std::string achievementId, std::function<Routine()> make) {
    // One frame at a time: a condition wait inside a branch of a routine crashes with our
    // compiler (GCC 12).
    while (InFlight(achievementId)) co_await NextFrame{};
    _inFlight.push_back(achievementId);
    const RoutineHandle running = StartRoutine(make());
    engine::RoutineScheduler* scheduler = engine::RoutineScheduler::Current();
    while (scheduler && scheduler->IsRunning(running)) co_await NextFrame{};
    if (const auto it = std::find(_inFlight.begin(), _inFlight.end(), achievementId); it != _inFlight.end()) {
        _inFlight.erase(it);
    }
}

void GameServiceManager::ReportProgress(const std::string& achievementId, float percentProgress) {
    if (!IsAutheticated()) return;
    StartRoutine(OneAtATime(achievementId, [service = _activeService, achievementId, percentProgress] {
        return service->ReportAchievementProgress(achievementId, percentProgress);
    }));
}

void GameServiceManager::ActivateAchievement(const std::string& achievementId) {
    if (!IsAutheticated()) return;
    StartRoutine(OneAtATime(achievementId, [service = _activeService, achievementId] {
        return service->ActivateAchievement(achievementId);
    }));
}

void GameServiceManager::GetListAchievements(AchievementListResult result) {
    if (!IsAutheticated()) {
        if (result) result(std::nullopt);
        return;
    }
    StartRoutine(_activeService->GetListAchievements(std::move(result)));
}

void GameServiceManager::OpenAchievementsScreen() {
    if (_openAchievementsScreen) {
        _openAchievementsScreen();
    } else {
        Log::Warning("There is no achievements screen to open");
    }
}

void GameServiceManager::ShowAchievements() {
    GameServiceManager* manager = Instance();
    if (manager->IsAutheticated()) {
        Log::Info("ShowAchievementsUI start!");
        manager->OpenAchievementsScreen();
        return;
    }
    Log::Info("User didn't authenticate! Try auth..");
    Ref<GameServiceManager> self(manager);
    manager->Auth(
        [self](bool success) {
            if (!success) {
                Log::Info("User didn't authenticate! Cancel.");
                return;
            }
            Log::Info("ShowAchievementsUI start!");
            if (GameServiceManager* m = self.Get()) m->OpenAchievementsScreen();
        },
        false);
}

}  // namespace game
