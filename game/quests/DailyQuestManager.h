#pragma once
// The player's daily quests as the race and the experience report to them: the set lives in
// the profile, every manager (menu, location) restores it at Init, and a reported event moves
// the first open quest of its kind. Drawing new quests and renewing the set come with the
// quest screen; until then a profile without quests keeps an empty set.

#include <functional>
#include <memory>
#include <vector>

#include "game/core/Engine.h"
#include "game/core/ProfileData.h"
#include "game/core/Types.h"

namespace game {

class ConfigDailyQuests {
public:
    struct Template {
        DailyQuestType questType = DailyQuestType::WinRace;
        int minProgressValue = 1;
        int maxProgressValue = 1;
    };
    int questCooldown = 120;  // seconds
    int rewardPerQuest = 100;
    int maxQuestCount = 1;
    std::vector<Template> _questTemplates;

    int QuestCooldown() const { return questCooldown; }
    int RewardPerQuest() const { return rewardPerQuest; }
    int MaxQuestCount() const { return maxQuestCount; }
};

class DailyQuest {
public:
    explicit DailyQuest(const DailyQuestInfo& info)
        : _questType(info.questType), _currProgress(info.currCount), _needProgress(info.needCount),
          _isComplete(info.isCompleted), _isRewardClaimed(info.isRewardClaimed) {}

    DailyQuestType QuestType() const { return _questType; }
    int CurrProgress() const { return _currProgress; }
    int NeedProgress() const { return _needProgress; }
    bool IsComplete() const { return _isComplete; }
    bool IsRewardClaimed() const { return _isRewardClaimed; }

    // Adds `value` (kept within 0..need); true when the quest is complete afterwards.
    bool SetProgress(int value);
    DailyQuestInfo ToInfo() const { return {_questType, _currProgress, _needProgress, _isComplete, _isRewardClaimed}; }

private:
    DailyQuestType _questType;
    int _currProgress;
    int _needProgress;
    bool _isComplete;
    bool _isRewardClaimed;
};

class DailyQuestManager : public Component {
public:
    void Init(std::shared_ptr<const ConfigDailyQuests> config);
    // The reporting operation: the first open quest of that kind advances; the profile is
    // saved in every case. `needUpdate` is not used.
    void HandleQuestEvent(DailyQuestType eventType, int progress, bool needUpdate = false);
    void FillQuests(const std::vector<DailyQuestInfo>& infos);
    void Save();

    const std::vector<DailyQuest>& DailyQuests() const { return _dailyQuests; }
    const std::vector<DailyQuestType>& DailyQuestIds() const { return _dailyQuestIds; }
    const std::shared_ptr<const ConfigDailyQuests>& GetConfigDailyQuests() const { return _configDailyQuests; }
    std::vector<DailyQuest> GetAllQuests() const { return _dailyQuests; }

    // Raised when the set or a quest's state changes.
    std::vector<std::function<void()>> QuestsUpdatedAction;

    void OnApplicationPause(bool paused) override;

private:
    void RaiseUpdated();

    std::shared_ptr<const ConfigDailyQuests> _configDailyQuests;
    std::vector<DailyQuest> _dailyQuests;
    std::vector<DailyQuestType> _dailyQuestIds;
};

}  // namespace game
