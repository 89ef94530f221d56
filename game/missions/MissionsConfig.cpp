/*
 * Builds mission catalogue entries from two sources: the missions of a city, or the JSON config
 * record. Load gives back a config object even when the record is missing or malformed, so a
 * caller sees an empty list instead of null. A location entry with a bad type is dropped whole,
 * while a mission with a wrong id is kept and renumbered, because dropping it would shift the
 * positions of those after it.
 */
#include "game/missions/MissionsConfig.h"

#include "game/city/LocationData.h"
#include "game/core/ConfigReader.h"
#include "platform/engine/Resources.h"

namespace game {

MissionData MissionData::FromLocation(const LocationData& city) {
    MissionData data;
    // The cast has no range check, so the city must already hold a valid location number.
    data._typeLocation = static_cast<TypeLocationEnum>(city.location);
    for (const CareerMissionData& m : city.missions) {
        MissionInformation info;
        info._idMission = m.id;
        info._countLap = m.laps;
        info._keyNameMission = m.titleKey;
        info._keyDescriptionMission = m.descriptionKey;
        info._rewardMission = m.reward;
        info._xpReward = m.xp;
        data._missionsInformation.push_back(std::move(info));
    }
    return data;
}

std::shared_ptr<const MissionsConfig> MissionsConfig::Load() {
    auto config = std::make_shared<MissionsConfig>();
    const auto json = engine::Resources::LoadConfig("MissionsConfig");
    if (!json) {
        engine::Log::Error("Config record " + engine::Resources::ConfigFile("MissionsConfig").string() +
                           " is missing or unreadable; no career missions are available");
        return config;
    }
    const auto list = json->find("_missionData");
    if (list == json->end() || !list->is_array()) {
        engine::Log::Error("Config record MissionsConfig has no \"_missionData\" list");
        return config;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const ConfigReader r((*list)[i], "MissionsConfig");
        // Starts outside the valid range, so a value that was never filled in is rejected by the
        // test below.
        int type = -1;
        r.Read("_typeLocation", type);
        // Zero is refused separately from the range test, as the valid locations are 1 to 4.
        if (!InRange<TypeLocationEnum>(type) || type == 0) {
            engine::Log::Error("Config record MissionsConfig: entry " + std::to_string(i) +
                               " has no valid \"_typeLocation\" (1 to 4); it is skipped");
            continue;
        }
        MissionData data;
        data._typeLocation = static_cast<TypeLocationEnum>(type);
        const auto missions = r.Json().find("_missionsInformation");
        // A location without a mission list is still added, with no missions.
        if (missions != r.Json().end() && missions->is_array()) {
            for (std::size_t k = 0; k < missions->size(); ++k) {
                const ConfigReader m((*missions)[k], "MissionsConfig");
                MissionInformation info;
                m.Read("_idMission", info._idMission);
                m.Read("_countLap", info._countLap);
                m.Read("_keyNameMission", info._keyNameMission);
                m.Read("_keyDescriptionMission", info._keyDescriptionMission);
                m.Read("_rewardMission", info._rewardMission);
                m.Read("_xpReward", info._xpReward);
                // For example, the third mission of a location (k = 2) with id 7 is reported and
                // stored with id 2.
                if (info._idMission != static_cast<int>(k)) {
                    // The id indexes the scene's mission list, so it must be the position.
                    engine::Log::Error("Config record MissionsConfig: mission " + std::to_string(k) + " of " +
                                       std::string(EnumName(data._typeLocation)) + " has \"_idMission\" " +
                                       std::to_string(info._idMission) + "; its position is used");
                    info._idMission = static_cast<int>(k);
                }
                data._missionsInformation.push_back(std::move(info));
            }
        }
        config->_missionData.push_back(std::move(data));
    }
    return config;
}

}  // namespace game
