#pragma once
// The career catalogue (data/config/MissionsConfig.json): per location, its missions in career
// order with their titles and rewards. The menu and every location scene read the same record;
// its entries mirror the missions of the city files in data/locations/.

#include <memory>
#include <string>
#include <vector>

#include "game/core/Types.h"

namespace game {

struct LocationData;

struct MissionInformation {
    int _idMission = 0;  // equals the record's position in its location's list
    int _countLap = 1;
    std::string _keyNameMission;
    std::string _keyDescriptionMission;
    int _rewardMission = 0;
    int _xpReward = 0;

    int IdMission() const { return _idMission; }
    int CountLap() const { return _countLap; }
    const std::string& KeyNameMission() const { return _keyNameMission; }
    const std::string& KeyDescriptionMission() const { return _keyDescriptionMission; }
    int RewardMission() const { return _rewardMission; }
    int XpReward() const { return _xpReward; }
};

struct MissionData {
    TypeLocationEnum _typeLocation = TypeLocationEnum::None;
    std::vector<MissionInformation> _missionsInformation;  // career order

    // The catalogue entry of a city file's career missions.
    static MissionData FromLocation(const LocationData& city);
};

struct MissionsConfig {
    std::vector<MissionData> _missionData;  // at most one per location

    // Reads data/config/MissionsConfig.json; bad entries are reported and skipped.
    static std::shared_ptr<const MissionsConfig> Load();
};

}  // namespace game
