#pragma once
// Statistic counters and the achievements earned from them. Game code anywhere adds to a counter
// (`Increment(StatisticValues::BuyCar, 1)`); each achievement watches one counter and is earned
// when the counter reaches its limit, which is reported to the game-services network as full
// progress. Counters live in the settings store under their member names ("WinFirstRace", ...);
// which achievements are earned is not stored but rebuilt from the counters at every start, so
// every start reports the earned ones once more. Earning grants nothing inside the game.
// Made by the managers creator, which hands it the record; lives for the whole run.

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "game/achievements/AchievementConfig.h"
#include "game/achievements/AchievementData.h"
#include "game/achievements/IAchievementGlobalEarnedListener.h"
#include "game/core/Singleton.h"
#include "game/services/IAchievementsController.h"

namespace game {

class AchievementsController : public Singleton<AchievementsController>, public IAchievementsController {
public:
    // Takes a copy of the record (the controller keeps each row's current value on it) and
    // forgets the counters and earned achievements of before. Nothing counts without a record.
    void Init(std::shared_ptr<const AchievementConfig> achievementConfig);

    // Adds to a counter, stores it, and reports and announces the achievements it earns now.
    void Increment(StatisticValues statType, int increment);
    // Told of newly earned achievements; none clears it.
    void SetAchievementListener(IAchievementGlobalEarnedListener* listener) { _earnListener = listener; }
    IAchievementGlobalEarnedListener* AchievementListener() const { return _earnListener; }

    // Looks an achievement up by its member name ("FinishAllRace").
    bool TryGetAchievement(std::string_view achievementId, const IAchievement*& foundAchievement) const override;
    // One row per configured achievement, in record order.
    std::vector<AchievementData> GetAchievementsTable() const;
    // The rows of the achievements that watch `statisticValue`.
    std::vector<AchievementData> GetAchievements(StatisticValues statisticValue) const;

    // The counter's value: as loaded or last incremented, else as stored (absent: 0).
    int StatValue(StatisticValues statType) const;
    bool IsEarned(AchievementNames name) const;
    // The start routine has loaded the counters.
    bool IsStarted() const { return _started; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine LoadCounters();
    void Earn(const AchievementInfo& info, int value);
    AchievementData Row(const AchievementInfo& info) const;

    std::map<StatisticValues, int> _statValues;
    std::vector<AchievementNames> _earnedAchievements;  // this run only
    std::shared_ptr<AchievementConfig> _achievementsConfig;
    IAchievementGlobalEarnedListener* _earnListener = nullptr;
    bool _started = false;
};

}  // namespace game
