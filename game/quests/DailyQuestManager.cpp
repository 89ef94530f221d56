/*
 * Keeps the quest set in memory between the profile and the game's event reports. Init replaces
 * the set with the stored one, HandleQuestEvent advances one quest, and Save writes the whole set
 * back, also when the application pauses.
 */
#include "game/quests/DailyQuestManager.h"

#include <algorithm>

#include "game/core/DataManager.h"

namespace game {

bool DailyQuest::SetProgress(int value) {
    if (_isComplete) return true;
    // Progress 2 of 3 plus 5 stops at 3. The inner max keeps the upper bound from falling below 0,
    // which std::clamp does not allow.
    _currProgress = std::clamp(_currProgress + value, 0, std::max(_needProgress, 0));
    if (_currProgress < _needProgress) return false;
    _isComplete = true;
    return true;
}

void DailyQuestManager::Init(std::shared_ptr<const ConfigDailyQuests> config) {
    // A null config becomes one with default values, so the pointer is never null after Init.
    _configDailyQuests = config ? std::move(config) : std::make_shared<const ConfigDailyQuests>();
    _dailyQuests.clear();
    _dailyQuestIds.clear();
    if (DataManager::IsAwake()) {
        const auto& stored = DataManager::Instance()->GetCurrentData().PlayerData.DailyQuestInfoObject.DailyQuestInfos();
        if (!stored.empty()) FillQuests(stored);
    }
}

void DailyQuestManager::FillQuests(const std::vector<DailyQuestInfo>& infos) {
    for (const DailyQuestInfo& info : infos) {
        _dailyQuests.emplace_back(info);
        _dailyQuestIds.push_back(info.questType);
    }
    RaiseUpdated();
}

void DailyQuestManager::HandleQuestEvent(DailyQuestType eventType, int progress, bool needUpdate) {
    (void)needUpdate;
    const auto open = std::find_if(_dailyQuests.begin(), _dailyQuests.end(), [eventType](const DailyQuest& q) {
        return q.QuestType() == eventType && !q.IsComplete();
    });
    // Listeners hear of the report that completes the quest; partial progress is only saved.
    if (open != _dailyQuests.end() && open->SetProgress(progress)) RaiseUpdated();
    Save();
}

void DailyQuestManager::Save() {
    if (!DataManager::IsAwake()) return;
    DailyQuestInfoObject record;
    for (const DailyQuest& q : _dailyQuests) record._dailyQuestInfos.push_back(q.ToInfo());
    DataManager::Instance()->SetInfoQuest(record);
}

void DailyQuestManager::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void DailyQuestManager::RaiseUpdated() {
    // Iterates over a copy, so a listener may add or remove listeners during the call.
    const auto listeners = QuestsUpdatedAction;
    for (const auto& l : listeners)
        if (l) l();
}

}  // namespace game
