/*
 * Turns the achievements record into checked rows and finds rows by name. Load walks the JSON list
 * once; a row must pass the checks on its enumeration members, its limit and its name before its
 * texts are read and it is appended. A bad row costs only itself, and a missing record or list
 * gives an empty config rather than null. Lookups go from text to enumeration member to row, so
 * text that names no member finds nothing.
 */
#include "game/achievements/AchievementConfig.h"

#include <algorithm>
#include <string>

#include "game/core/ConfigReader.h"
#include "platform/engine/Resources.h"

namespace game {
namespace {

constexpr const char* kRecord = "AchievementConfig";

// Both enumerations share the member list, so one range check serves them.
template <class E>
bool ReadMember(const ConfigReader& r, const char* key, E& out, std::size_t row) {
    // Starts outside the valid range, so if the read leaves it untouched the check below rejects
    // the row.
    int v = -1;
    r.Read(key, v);
    if (!InRange<AchievementNames>(v)) {
        engine::Log::Error(std::string("Config record ") + kRecord + ": row " + std::to_string(row) +
                           " has no valid \"" + key + "\" (0 to " + std::to_string(kAchievementCount - 1) +
                           "); it is skipped");
        return false;
    }
    out = static_cast<E>(v);
    return true;
}

}  // namespace

std::optional<AchievementNames> ParseAchievementName(std::string_view name) {
    // Relies on the members being numbered from 0 without gaps. The comparison is exact, so
    // "finishAllRace" does not match FinishAllRace.
    for (int i = 0; i < kAchievementCount; ++i) {
        const auto member = static_cast<AchievementNames>(i);
        if (EnumName(member) == name) return member;
    }
    return std::nullopt;
}

bool AchievementConfig::TryGetValue(std::string_view id, AchievementInfo& foundInfo) const {
    if (const auto name = ParseAchievementName(id)) {
        const auto it = std::find_if(_achievements.begin(), _achievements.end(),
                                     [&](const AchievementInfo& a) { return a._id == *name; });
        if (it != _achievements.end()) {
            foundInfo = *it;
            return true;
        }
    }
    // Replaces whatever the caller passed in. The blank record still carries a valid default name,
    // so only the returned false tells that nothing was found.
    foundInfo = AchievementInfo{};
    return false;
}

std::shared_ptr<const AchievementConfig> AchievementConfig::Load() {
    auto config = std::make_shared<AchievementConfig>();
    const auto json = engine::Resources::LoadConfig(kRecord);
    if (!json) {
        engine::Log::Error("Config record " + engine::Resources::ConfigFile(kRecord).string() +
                           " is missing or unreadable; no achievements can be earned");
        return config;
    }
    const auto list = json->find("_achievements");
    if (list == json->end() || !list->is_array()) {
        engine::Log::Error(std::string("Config record ") + kRecord + " has no \"_achievements\" list");
        return config;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const ConfigReader r((*list)[i], kRecord);
        AchievementInfo info;
        // The check stops at the first bad member, so a row with both wrong is reported once, for
        // "_id".
        if (!ReadMember(r, "_id", info._id, i) || !ReadMember(r, "_statValue", info._statValue, i)) continue;
        r.Read("_limit", info._limit);
        if (info._limit < 1) {
            // A limit of 0 would count as earned before anything happened.
            engine::Log::Error(std::string("Config record ") + kRecord + ": row " + std::to_string(i) + " (" +
                               std::string(EnumName(info._id)) + ") has \"_limit\" " + std::to_string(info._limit) +
                               ", below 1; it is skipped");
            continue;
        }
        // Only accepted rows are searched, so a rejected row does not use up its name: if row 0
        // has limit 0 and row 3 the same name with limit 5, row 3 is kept.
        AchievementInfo listed;
        if (config->TryGetValue(EnumName(info._id), listed)) {
            engine::Log::Error(std::string("Config record ") + kRecord + ": " + std::string(EnumName(info._id)) +
                               " is listed twice; the first row is used");
            continue;
        }
        r.Read("_titleKey", info._titleKey);
        r.Read("_descriptionKey", info._descriptionKey);
        r.Read("_googlePlayServiceId", info._googlePlayServiceId);
        r.Read("_gameCenterServiceId", info._gameCenterServiceId);
        r.Read("_reward", info._reward);
        r.Read("_iconSprite", info._iconSprite);
        config->_achievements.push_back(std::move(info));
    }
    return config;
}

}  // namespace game
