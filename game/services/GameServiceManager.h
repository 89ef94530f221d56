#pragma once
// The one entry point to the game-services network. It holds the active service, which stays
// empty until the first sign-in, and the achievements controller that turns achievement names
// into the network's identifiers (registered by the game state manager after a successful
// sign-in). Lives for the whole run, from its creation on.
//
// Reports and activations run as routines of this manager, one at a time per achievement: a
// second report for an achievement waits until the service has finished the one before it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/services/IAchievementsController.h"
#include "game/services/IGameService.h"

namespace game {

class GameServiceManager : public Singleton<GameServiceManager> {
public:
    using ServiceFactory = std::function<std::unique_ptr<IGameService>()>;

    // Makes a fresh service the active one and signs in with it; `onComplete` (may be empty)
    // hears the result.
    void Auth(std::function<void(bool)> onComplete, bool silent);
    // Which service sign-in makes; none restores the game's own choice. Tests use it.
    void SetServiceFactory(ServiceFactory factory) { _serviceFactory = std::move(factory); }

    // None until sign-in.
    IGameService* ActiveService() const { return _activeService.get(); }
    // Makes `service` the active one. The routines still running for the service it replaces
    // are stopped first, since they run on that service.
    void SetActiveService(std::unique_ptr<IGameService> service);
    // A service is active and its player is signed in.
    bool IsAutheticated() const;

    // Dropped silently while nobody is signed in (the achievements controller reports every
    // earned achievement again at the next start).
    void ReportProgress(const std::string& achievementId, float percentProgress);
    void ActivateAchievement(const std::string& achievementId);
    // Signed out: `result` is called at once with no list.
    void GetListAchievements(AchievementListResult result);

    // Opens the network's achievements screen, signing in first when nobody is.
    static void ShowAchievements();
    // What opening the achievements screen does; the menu binds it. Unset, the request is logged.
    void SetAchievementsScreen(std::function<void()> open) { _openAchievementsScreen = std::move(open); }

    IAchievementsController* AchievementsController() const { return _achievementsController; }
    // Not owned: the controller lives for the run and takes itself off again when destroyed.
    void SetAchievementsController(IAchievementsController* achievementsController) {
        _achievementsController = achievementsController;
    }

    void Awake() override;
    void Start() override;

private:
    // Runs the routine `make` gives once no other routine for the same achievement is running.
    Routine OneAtATime(std::string achievementId, std::function<Routine()> make);
    bool InFlight(const std::string& achievementId) const;
    void OpenAchievementsScreen();

    std::shared_ptr<IGameService> _activeService;
    ServiceFactory _serviceFactory;
    IAchievementsController* _achievementsController = nullptr;
    std::vector<std::string> _inFlight;
    std::function<void()> _openAchievementsScreen;
};

}  // namespace game
