#pragma once
// The one entry point to the game-services network. It holds the active service, which stays
// empty until the player signs in, and the achievements controller that turns achievement names
// into the network's identifiers (registered after a successful sign-in). Lives for the whole
// run. Sign-in, unlocking hidden achievements and the network's achievements screen are not
// here yet: until they are, no service is ever active and every report is dropped.

#include <memory>
#include <string>

#include "game/core/Singleton.h"
#include "game/services/IAchievementsController.h"
#include "game/services/IGameService.h"

namespace game {

class GameServiceManager : public Singleton<GameServiceManager> {
public:
    // None until sign-in.
    IGameService* ActiveService() const { return _activeService.get(); }
    // Sign-in makes its service the active one. The reports still running for the service it
    // replaces are stopped first, since they run on that service.
    void SetActiveService(std::unique_ptr<IGameService> service);
    // A service is active and its player is signed in.
    bool IsAutheticated() const;

    // Runs the active service's report on this manager; dropped silently while nobody is
    // signed in (the achievements controller reports every earned achievement again at the
    // next start).
    void ReportProgress(const std::string& achievementId, float percentProgress);

    IAchievementsController* AchievementsController() const { return _achievementsController; }
    // Not owned: the controller lives for the run and takes itself off again when destroyed.
    void SetAchievementsController(IAchievementsController* achievementsController) {
        _achievementsController = achievementsController;
    }

    void Awake() override;
    void Start() override;

private:
    std::unique_ptr<IGameService> _activeService;
    IAchievementsController* _achievementsController = nullptr;
};

}  // namespace game
