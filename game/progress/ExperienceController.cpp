/*
 * Derives the player's level from the profile's total experience and passes changes on. Added
 * experience goes through the data manager, which returns the new total; the level is looked up
 * from that, and a change is announced to the listeners, the quest report and the settings before
 * the listeners hear of the new total. The level is cached, so `Init` has to run before it means
 * anything.
 */
#include "game/progress/ExperienceController.h"

#include <algorithm>
#include <limits>

#include "game/core/DataManager.h"

namespace game {

namespace {

// Shared empty lists, so that the accessors can return references while a config is not set.
const std::vector<int> kNoLevels;
const std::vector<std::string> kNoIcons;

}  // namespace

void ExperienceController::Init(std::shared_ptr<const ExperienceConfig> experienceConfig,
                                std::shared_ptr<const RankIconsConfig> rankIconsConfig) {
    _expConfig = std::move(experienceConfig);
    _rankIconsConfig = std::move(rankIconsConfig);
    // Sets the starting level silently; no listener hears of it.
    _levelNumber = CalculateLevelNumber();
}

const std::vector<int>& ExperienceController::Table() const {
    return _expConfig ? _expConfig->ExperienceLevel() : kNoLevels;
}

const std::vector<std::string>& ExperienceController::RankIcons() const {
    return _rankIconsConfig ? _rankIconsConfig->RankIcons() : kNoIcons;
}

int ExperienceController::Experience() const { return DataManager::Instance()->PlayerData().Experience; }

int ExperienceController::CalculateLevelNumber() const { return CalculateLevelNumber(Experience()); }

int ExperienceController::CalculateLevelNumber(int exp) const {
    const std::vector<int>& table = Table();
    int level = 0;
    // The last threshold reached wins: with {0, 100, 250}, 120 gives level 1 and exactly 250 gives
    // level 2. An empty table, or a total below the first entry, gives 0.
    for (std::size_t i = 0; i < table.size() && exp >= table[i]; ++i) level = static_cast<int>(i);
    return level;
}

int ExperienceController::CalculateExpForLevel(int targetLevel) const {
    const std::vector<int>& table = Table();
    // At the top level `ExperienceForNewLevel` asks for one entry too many and gets -1, so callers
    // test `IsMaxLevel` first.
    if (targetLevel < 0 || targetLevel >= static_cast<int>(table.size())) return -1;
    return table[static_cast<std::size_t>(targetLevel)];
}

bool ExperienceController::CheckForNewLevel() {
    const int level = CalculateLevelNumber();
    const bool changed = level != _levelNumber;
    // The new level is stored without notifying anyone, so a later `AddExperience` will not
    // announce it again.
    _levelNumber = level;
    return changed;
}

// The cast comes before the subtraction: an empty table gives -1, which makes level 0 the maximum,
// where an unsigned size would wrap to a huge number.
bool ExperienceController::IsMaxLevel() const { return _levelNumber >= static_cast<int>(Table().size()) - 1; }

std::optional<std::string> ExperienceController::GetRankIcon(int rank) const {
    const int index = CalculateIndex(rank);
    const std::vector<std::string>& icons = RankIcons();
    if (index < 0 || index >= static_cast<int>(icons.size())) return std::nullopt;
    return icons[static_cast<std::size_t>(index)];
}

void ExperienceController::AddExperience(int addExp) {
    const std::vector<int>& table = Table();
    // Without a table there is no cap, and earned experience is kept rather than dropped.
    const int maxExp = table.empty() ? std::numeric_limits<int>::max() : table.back();
    const int total = DataManager::Instance()->AddExperience(addExp, maxExp, true);
    const int level = CalculateLevelNumber(total);
    if (level != _levelNumber) {
        // Stored before the announcement because listeners such as `ExperienceViewer` read the
        // level back from this object.
        _levelNumber = level;
        OnNewLevel();
    }
    // Iterating over a copy lets a listener add or remove itself during the call; the change takes
    // effect in the next round.
    const std::vector<IExperienceListener*> listeners = _expListeners;
    for (IExperienceListener* l : listeners) l->OnExperienceChange(total);
}

void ExperienceController::OnNewLevel() {
    const std::vector<IExperienceListener*> listeners = _expListeners;
    for (IExperienceListener* l : listeners) l->OnLevelUp(_levelNumber);
    if (_questReport) _questReport(DailyQuestType::LevelUp, 1);
    // Level 10 is stored as a new rank, level 11 is not.
    if (_levelNumber % kLevelsPerRank == 0) {
        SettingsStore& settings = SettingsStore::Get();
        settings.SetInt(kNewRankKey, _levelNumber);
        settings.Save();
    }
}

void ExperienceController::AddExperienceListener(IExperienceListener* listener) {
    // Null is ignored and a listener is kept once, so registering twice does not double its calls.
    // The pointers are not owned: a listener must be removed before it is destroyed.
    if (listener && std::find(_expListeners.begin(), _expListeners.end(), listener) == _expListeners.end()) {
        _expListeners.push_back(listener);
    }
}

void ExperienceController::RemoveExperienceListener(IExperienceListener* listener) {
    std::erase(_expListeners, listener);
}

}  // namespace game
