#pragma once
// Experience and ranks: the total lives in the profile and is capped at the top of the level
// table; the level is derived from the total; every fifth level is a new rank with its own
// icon, whose popup the menu shows the next time it starts (settings key "NewRank").

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Engine.h"
#include "game/core/Types.h"
#include "game/progress/ExperienceConfig.h"
#include "game/progress/RankIconsConfig.h"

namespace game {

class IExperienceListener {
public:
    virtual ~IExperienceListener() = default;
    virtual void OnExperienceChange(int newExp) = 0;
    virtual void OnLevelUp(int newLevel) = 0;
};

class ExperienceController : public Component {
public:
    static constexpr const char* kNewRankKey = "NewRank";
    static constexpr int kLevelsPerRank = 5;

    // Where a level-up is reported as daily-quest progress (the scene root's quest manager).
    using QuestReport = std::function<void(DailyQuestType type, int amount)>;

    void Init(std::shared_ptr<const ExperienceConfig> experienceConfig,
              std::shared_ptr<const RankIconsConfig> rankIconsConfig);
    void SetQuestReport(QuestReport report) { _questReport = std::move(report); }

    // Adds to the profile's total (capped), recomputes the level and tells the listeners.
    void AddExperience(int addExp);

    int CalculateLevelNumber() const;
    int CalculateLevelNumber(int exp) const;
    // The experience at which `targetLevel` begins, -1 past the table.
    int CalculateExpForLevel(int targetLevel) const;
    // Recomputes the level; true when it changed.
    bool CheckForNewLevel();
    // The current level has no next threshold.
    bool IsMaxLevel() const;
    // The icon of the rank that `rank` (a level) belongs to; none past the icon list.
    std::optional<std::string> GetRankIcon(int rank) const;
    static int CalculateIndex(int rank) { return rank / kLevelsPerRank; }

    int LevelNumber() const { return _levelNumber; }  // 0-based; players see it plus one
    int Experience() const;
    int ExperienceForNewLevel() const { return CalculateExpForLevel(_levelNumber + 1); }
    int ExperienceForPrevLevel() const { return CalculateExpForLevel(_levelNumber); }
    const std::vector<std::string>& RankIcons() const;

    void AddExperienceListener(IExperienceListener* listener);
    void RemoveExperienceListener(IExperienceListener* listener);

private:
    void OnNewLevel();
    const std::vector<int>& Table() const;

    int _levelNumber = 0;
    std::vector<IExperienceListener*> _expListeners;
    std::shared_ptr<const ExperienceConfig> _expConfig;
    std::shared_ptr<const RankIconsConfig> _rankIconsConfig;
    QuestReport _questReport;
};

}  // namespace game
