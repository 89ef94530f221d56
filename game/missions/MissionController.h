#pragma once
// The career catalogue's single entry point. In the menu it answers counting and lookup
// questions; in a location scene it also creates and starts the running mission and reacts to
// its end: pauses the game, shows the win or fail screen and records progress in the profile.
// A mission that cannot be played (index outside the catalogue, unreachable checkpoints, a task
// without a start) is reported with the mission named and the player goes back to the menu
// with a message, instead of waiting on the loading cover for ever.

#include <memory>
#include <string>

#include "game/core/Engine.h"
#include "game/core/Types.h"
#include "game/missions/MissionsCityConfig.h"
#include "game/missions/MissionsConfig.h"
#include "game/missions/RaceHooks.h"

namespace game {

class Mission;

class MissionController : public Component {
public:
    static constexpr const char* kUnavailableMessage = "This mission cannot be played right now.";

    // Menu: the catalogue; unlocks every location (unsaved) when the run-time switch asks.
    void Init(std::shared_ptr<const MissionsConfig> missionsConfig);
    // Location scene: the catalogue and this scene's mission objects.
    void Init(std::shared_ptr<const MissionsConfig> missionsConfig,
              std::shared_ptr<const MissionsCityConfig> missionsCityConfig);

    // None (logged) when the location has no entry.
    const MissionData* GetMissionData(TypeLocationEnum typeLocation) const;
    int GetCountMissionLocation(TypeLocationEnum typeLocation) const;
    int GetCountMission() const;
    // None (logged) when the index lies outside the location's list.
    const MissionInformation* GetMissionInfo(TypeLocationEnum typeLocation, int idMission) const;
    // The first mission of the current location not yet completed; the last once all are.
    const MissionInformation* GetCurrentMissionInfo() const;
    // The mission object of a mode: free ride's, or career mission `indexMission`; none (logged)
    // outside the scene's list.
    engine::TemplatePtr GetMission(TypeModeEnum typeMode, int indexMission) const;

    // Creates the mission under the root's spawn point and starts it; false when it cannot.
    bool StartMission(TypeModeEnum typeMode, int indexMission);
    void OnFinishMission(bool isSuccess, int rankPlayer);
    // Reports the mission, leaves a message for the menu and goes back to it (once).
    void OnMissionUnavailable(const std::string& missionName, const std::string& reason);

    Mission* CurrentMission() const { return _currentMission.Get(); }
    const std::shared_ptr<const MissionsConfig>& GetMissionsConfig() const { return _missionsConfig; }

    // The hooks of the live location scene's controller; none outside a location.
    static RaceHooks* SceneHooks();
    // The message left for the menu by the last unavailable mission, cleared on reading.
    static std::string TakePendingMenuMessage();

    // Bound by the scene builder.
    RaceHooks hooks;

private:
    std::shared_ptr<const MissionsConfig> _missionsConfig;
    std::shared_ptr<const MissionsCityConfig> _missionsCityConfig;
    Ref<Mission> _currentMission;
    bool _leaving = false;
};

}  // namespace game
