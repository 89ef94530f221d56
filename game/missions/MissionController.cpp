/*
 * Looks up missions in the catalogue and, in a location scene, creates the mission object, starts
 * it and handles its end. A start needs two sources to agree: the scene's list supplies the object
 * and the catalogue supplies its record. Results and failures come back from the mission through
 * callbacks. A failure leaves a message outside the controller, where the menu can collect it
 * after the scene has changed.
 */
#include "game/missions/MissionController.h"

#include <algorithm>

#include "game/core/DataManager.h"
#include "game/core/DebugLogger.h"
#include "game/core/GameManager.h"
#include "game/core/ZarvicGame.h"
#include "game/missions/Mission.h"

namespace game {
namespace {

std::string& PendingMenuMessage() {
    // A function-local static belongs to no controller, so the text survives the one that wrote
    // it.
    static std::string message;
    return message;
}

std::string MissionLabel(TypeModeEnum mode, TypeLocationEnum location, int index) {
    return mode == TypeModeEnum::FreeRide ? "free ride of " + std::string(EnumName(location))
                                          : "career mission " + std::to_string(index) + " of " +
                                                std::string(EnumName(location));
}

}  // namespace

void MissionController::Init(std::shared_ptr<const MissionsConfig> missionsConfig) {
    _missionsConfig = std::move(missionsConfig);
    // Without a live GameManager there is no run-time configuration to ask; the catalogue is
    // already stored by then, so lookups still work.
    if (!GameManager::IsAwake()) return;
    const auto runtime = GameManager::Instance()->RuntimeConfig();
    if (runtime && runtime->UnlockAll) {
        for (const auto l : {TypeLocationEnum::Location1, TypeLocationEnum::Location2, TypeLocationEnum::Location3,
                             TypeLocationEnum::Location4}) {
            DataManager::Instance()->UnlockLocation(l, false);
        }
    }
}

void MissionController::Init(std::shared_ptr<const MissionsConfig> missionsConfig,
                             std::shared_ptr<const MissionsCityConfig> missionsCityConfig) {
    Init(std::move(missionsConfig));
    _missionsCityConfig = std::move(missionsCityConfig);
}

const MissionData* MissionController::GetMissionData(TypeLocationEnum typeLocation) const {
    if (_missionsConfig) {
        for (const MissionData& d : _missionsConfig->_missionData) {
            // The first entry for a location wins. The pointer refers into the shared catalogue,
            // so it must not be kept beyond the catalogue's life.
            if (d._typeLocation == typeLocation) return &d;
        }
    }
    Log::Error("The mission catalogue has no entry for " + std::string(EnumName(typeLocation)));
    return nullptr;
}

int MissionController::GetCountMissionLocation(TypeLocationEnum typeLocation) const {
    const MissionData* d = GetMissionData(typeLocation);
    // A location without an entry counts as zero missions, but the lookup still logs an error.
    return d ? static_cast<int>(d->_missionsInformation.size()) : 0;
}

int MissionController::GetCountMission() const {
    int count = 0;
    if (_missionsConfig) {
        for (const MissionData& d : _missionsConfig->_missionData) count += static_cast<int>(d._missionsInformation.size());
    }
    return count;
}

const MissionInformation* MissionController::GetMissionInfo(TypeLocationEnum typeLocation, int idMission) const {
    const MissionData* d = GetMissionData(typeLocation);
    if (!d) return nullptr;
    if (idMission < 0 || idMission >= static_cast<int>(d->_missionsInformation.size())) {
        Log::Error("Mission index " + std::to_string(idMission) + " lies outside the " +
                   std::to_string(d->_missionsInformation.size()) + " missions of " +
                   std::string(EnumName(typeLocation)));
        return nullptr;
    }
    return &d->_missionsInformation[static_cast<std::size_t>(idMission)];
}

const MissionInformation* MissionController::GetCurrentMissionInfo() const {
    const TypeLocationEnum location = GameManager::Instance()->CurrentTypeLocation();
    const MissionData* d = GetMissionData(location);
    if (!d || d->_missionsInformation.empty()) return nullptr;
    const int n = static_cast<int>(d->_missionsInformation.size());
    const int c = DataManager::Instance()->GetCompletedMissionData(location)._countCompleted;
    // The completed count doubles as the index of the next mission. With five missions, two
    // completed gives index 2, the third mission; five completed would give 5, which is clamped to
    // 4, the last. The empty list was ruled out above, because clamp needs its upper bound to be
    // no lower than 0.
    return &d->_missionsInformation[static_cast<std::size_t>(std::clamp(c, 0, n - 1))];
}

engine::TemplatePtr MissionController::GetMission(TypeModeEnum typeMode, int indexMission) const {
    if (!_missionsCityConfig) {
        Log::Error("This location has no mission objects (MissionsCityConfig)");
        return nullptr;
    }
    switch (typeMode) {
        case TypeModeEnum::FreeRide:
            // This may be a null template, which StartMission treats like a failed lookup.
            return _missionsCityConfig->_freeRideMission;
        case TypeModeEnum::Career:
            if (indexMission < 0 || indexMission >= static_cast<int>(_missionsCityConfig->_missions.size())) {
                Log::Error("Mission index " + std::to_string(indexMission) + " lies outside the " +
                           std::to_string(_missionsCityConfig->_missions.size()) + " mission objects of this location");
                return nullptr;
            }
            // A list entry may be null as well, so callers must test the result even for a valid
            // index.
            return _missionsCityConfig->_missions[static_cast<std::size_t>(indexMission)];
    }
    Log::Error("Argument out of range: typeMode");
    return nullptr;
}

bool MissionController::StartMission(TypeModeEnum typeMode, int indexMission) {
    const TypeLocationEnum location = GameManager::Instance()->CurrentTypeLocation();
    std::string label = MissionLabel(typeMode, location, indexMission);
    // The object is looked up before the record, and both checks come before anything is created,
    // so these two failures leave no mission object in the scene.
    const engine::TemplatePtr tmpl = GetMission(typeMode, indexMission);
    if (!tmpl) {
        OnMissionUnavailable(label, "it is not in this location's mission list");
        return false;
    }
    const MissionInformation* info = GetMissionInfo(location, indexMission);
    // A missing record stops only a career mission. Free ride makes the same lookup, so it may log
    // an error and still go on.
    if (!info && typeMode == TypeModeEnum::Career) {
        OnMissionUnavailable(label, "it is not in the mission catalogue");
        return false;
    }
    if (info && typeMode == TypeModeEnum::Career && !info->_keyNameMission.empty()) {
        label += " \"" + info->_keyNameMission + "\"";
    }
    Transform* spawn = ZarvicGame::Instance()->PointSpawnMission();
    GameObject* object = engine::Instantiate(*tmpl, spawn);
    object->SetActive(true);
    Mission* mission = object->GetComponent<Mission>();
    if (!mission) {
        OnMissionUnavailable(label, "its object " + object->Name() + " carries no Mission");
        return false;
    }
    // Stored before the mission starts, so code that runs during the start already finds it as the
    // current mission.
    _currentMission = mission;
    // Must be set before StartMission, because the mission can report itself unavailable during
    // that call, for example when it has no tasks. The label is copied into the callback, as the
    // local one is gone by the time a later report arrives.
    mission->SetUnavailableCallback([this, name = label](const std::string& reason) { OnMissionUnavailable(name, reason); });
    // Free ride in a location without career missions still runs, with an empty record.
    mission->StartMission(info ? *info : MissionInformation{},
                          [this](bool isSuccess, int rankPlayer) { OnFinishMission(isSuccess, rankPlayer); });
    // Catches a mission that gave up during its own start; one that fails later is handled by the
    // callback alone.
    return !mission->IsUnavailable();
}

void MissionController::OnFinishMission(bool isSuccess, int) {
    GameManager* gm = GameManager::Instance();
    if (isSuccess) {
        DebugLogger::Log("Finish Success", Color::Green());
        // The game is paused before the result screen is shown, on success and on failure alike.
        gm->SetStateGame(StateGameEnum::Pause);
        if (hooks.showWin) hooks.showWin();
        // Progress is recorded after the win hook returns, so whatever that hook reads from the
        // profile during its call is the state before this win. A failed mission records nothing.
        DataManager::Instance()->CompletedMission(gm->CurrentTypeLocation(), gm->IndexMission(), true);
    } else {
        gm->SetStateGame(StateGameEnum::Pause);
        if (hooks.showFail) hooks.showFail();
        DebugLogger::Log("Finish Fail", Color::Red());
    }
}

void MissionController::OnMissionUnavailable(const std::string& missionName, const std::string& reason) {
    // Several failures can arrive for one mission; only the first logs, sets the message and
    // leaves. The flag is not reset, so this holds for the rest of the controller's life.
    if (_leaving) return;
    _leaving = true;
    Log::Error("Mission " + missionName + " cannot be played (" + reason + "); back to the menu");
    // The message is left before the return to the menu is requested, so it is ready whenever the
    // menu asks.
    PendingMenuMessage() = kUnavailableMessage;
    GameManager::Instance()->RestoreMenu();
}

RaceHooks* MissionController::SceneHooks() {
    if (ZarvicGame::IsAwake()) {
        // The hooks live inside the controller, so callers should fetch the pointer anew for each
        // use rather than keep it.
        if (MissionController* mc = ZarvicGame::Instance()->GetMissionController()) return &mc->hooks;
    }
    return nullptr;
}

std::string MissionController::TakePendingMenuMessage() {
    std::string message = std::move(PendingMenuMessage());
    // A moved-from string has unspecified content; clearing it makes sure the next read gives an
    // empty text.
    PendingMenuMessage().clear();
    return message;
}

}  // namespace game
