/*
 * Keeps the statistic counters and derives the earned achievements from them. Init supplies the
 * record, LoadCounters waits for it and fills the counters from the settings store, and Increment
 * changes and saves one counter and compares it with the limits. Both check IsEarned before
 * calling Earn, so an achievement is reported once until Init clears the list. The query methods
 * read the same counters and list.
 */
#include "game/achievements/AchievementsController.h"

#include <algorithm>
#include <string>

#include "game/services/GameServiceManager.h"

namespace game {
namespace {

constexpr int kStatisticCount = kAchievementCount;  // both enumerations list the same members

std::string Key(StatisticValues statType) { return std::string(EnumName(statType)); }

}  // namespace

// Kept across scene loads from creation on, not only once its start routine is through: the menu
// can hand over to a location within the routine's first frames (a development drive does), and
// a controller going down with the menu would leave the rest of the run counting nothing.
void AchievementsController::Awake() { engine::DontDestroyOnLoad(GetGameObject()); }

void AchievementsController::Start() { StartRoutine(LoadCounters()); }

void AchievementsController::OnDestroy() {
    // The service manager is touched only while awake, and a different controller registered there
    // stays in place.
    if (GameServiceManager::IsAwake()) {
        GameServiceManager* services = GameServiceManager::Instance();
        if (services->AchievementsController() == this) services->SetAchievementsController(nullptr);
    }
}

// A null record leaves LoadCounters waiting and makes Increment do nothing. With the counters
// cleared, StatValue falls back to the stored ones.
void AchievementsController::Init(std::shared_ptr<const AchievementConfig> achievementConfig) {
    _achievementsConfig = achievementConfig ? std::make_shared<AchievementConfig>(*achievementConfig) : nullptr;
    _statValues.clear();
    _earnedAchievements.clear();
}

Routine AchievementsController::LoadCounters() {
    co_await NextFrame{};
    // Start may run before Init; without this wait the loop over the record would follow a null
    // pointer.
    co_await WaitUntil{[this] { return _achievementsConfig != nullptr; }};
    co_await NextFrame{};
    const SettingsStore& settings = SettingsStore::Get();
    for (int i = 0; i < kStatisticCount; ++i) {
        const auto stat = static_cast<StatisticValues>(i);
        // Overwriting is harmless to an Increment made during the wait, since it has saved its
        // result: stored 4 plus 1 is read back here as 5.
        _statValues[stat] = settings.GetInt(Key(stat), 0);
    }
    for (AchievementInfo& info : _achievementsConfig->_achievements) {
        const int value = _statValues[info._statValue];
        info.SetCurrentValue(value);
        // Achievements reached in earlier runs are reported again but not announced to the
        // listener. Those an early Increment has earned are skipped.
        if (value >= info._limit && !IsEarned(info._id)) Earn(info, value);
    }
    _started = true;
    Log::Info("Achievements controller started!");
}

int AchievementsController::StatValue(StatisticValues statType) const {
    const auto it = _statValues.find(statType);
    return it != _statValues.end() ? it->second : SettingsStore::Get().GetInt(Key(statType), 0);
}

void AchievementsController::Increment(StatisticValues statType, int increment) {
    if (!_achievementsConfig) return;
    // Before the start routine has loaded the counters, the stored one is the base: adding to
    // nothing would overwrite what earlier runs counted.
    const int value = StatValue(statType) + increment;
    _statValues[statType] = value;
    SettingsStore& settings = SettingsStore::Get();
    settings.SetInt(Key(statType), value);
    settings.Save();

    // Names are collected first so the listener gets one call after the loop. With limits 5 and 10
    // on one counter, going from 4 to 10 earns both and announces them together.
    std::vector<AchievementNames> earned;
    for (AchievementInfo& info : _achievementsConfig->_achievements) {
        if (info._statValue != statType) continue;
        info.SetCurrentValue(value);
        if (value >= info._limit && !IsEarned(info._id)) {
            Earn(info, value);
            earned.push_back(info._id);
        }
    }
    if (!earned.empty() && _earnListener) _earnListener->AchievementsEarned(earned);
}

void AchievementsController::Earn(const AchievementInfo& info, int value) {
    _earnedAchievements.push_back(info._id);
    // Callers have checked that the value reaches the limit, so the share is capped at full: 12 of
    // 10 gives 1.
    GameServiceManager::Instance()->ReportProgress(std::string(EnumName(info._id)),
                                                   AchievementPercent(value, info._limit));
}

bool AchievementsController::IsEarned(AchievementNames name) const {
    return std::find(_earnedAchievements.begin(), _earnedAchievements.end(), name) != _earnedAchievements.end();
}

bool AchievementsController::TryGetAchievement(std::string_view achievementId,
                                               const IAchievement*& foundAchievement) const {
    foundAchievement = nullptr;
    if (!_achievementsConfig) return false;
    const auto name = ParseAchievementName(achievementId);
    if (!name) return false;
    for (const AchievementInfo& info : _achievementsConfig->_achievements) {
        if (info._id == *name) {
            // Points into the controller's own copy of the record, so it must not be kept past the
            // next Init.
            foundAchievement = &info;
            return true;
        }
    }
    return false;
}

AchievementData AchievementsController::Row(const AchievementInfo& info) const {
    AchievementData row;
    row.Info = info;
    // Asks StatValue rather than the row's current value, which is not filled until the counters
    // load. Before then a stored 10 of 10 shows full progress with Earned still false.
    row.Value = StatValue(info._statValue);
    row.Earned = IsEarned(info._id);
    row.Percent = AchievementPercent(row.Value, info._limit);
    return row;
}

std::vector<AchievementData> AchievementsController::GetAchievementsTable() const {
    std::vector<AchievementData> rows;
    if (!_achievementsConfig) return rows;
    for (const AchievementInfo& info : _achievementsConfig->_achievements) rows.push_back(Row(info));
    return rows;
}

std::vector<AchievementData> AchievementsController::GetAchievements(StatisticValues statisticValue) const {
    std::vector<AchievementData> rows;
    if (!_achievementsConfig) return rows;
    for (const AchievementInfo& info : _achievementsConfig->_achievements) {
        if (info._statValue == statisticValue) rows.push_back(Row(info));
    }
    return rows;
}

}  // namespace game
