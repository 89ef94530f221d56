#pragma once
// The profile manager: owns the player's one profile, loads it at start, writes it whole to
// MainProfile.json. Most changes mark it dirty and are written one second (game time) later
// in one batch, on a worker thread so that the disk flush holds up no frame; volumes and
// achievements can be written at once. Save, Load and DeleteSave first wait for that write.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Files.h"
#include "game/core/Interfaces.h"
#include "game/core/ProfileData.h"
#include "game/core/Singleton.h"

namespace game {

class DataManager : public Singleton<DataManager> {
public:
    void Init(const std::string& profileName, bool clearProfileOnStart, std::shared_ptr<DefaultProfile> defaultProfile,
              const std::string& instanceLanguage);

    void Save();
    // Waits until a deferred save handed to the writer is on disk.
    void FlushWrites();
    void Clear();
    void Load();
    void DeleteSave();

    const GameData& GetCurrentData() const { return _data; }
    const game::PlayerData& PlayerData() const { return _data.PlayerData; }
    // The owned car that GetCarData returned last (none before or when not owned).
    game::CarData* CarData();
    int Money() const { return _data.PlayerData.Money; }
    float SoundValue() const { return _data.SoundValue; }
    float MusicValue() const { return _data.MusicValue; }
    bool IsAdsDisabled() const { return _data.PlayerData.adsDisabled; }

    // Money.
    void AddMoney(int money);
    void SetMoney(int money);
    bool CheckForSpend(int money) const;
    bool SpendMoney(int money);
    void AddMoneyListener(IMoneyListener* listener);
    void RemoveMoneyListener(IMoneyListener* listener);

    // Cars and colours.
    game::CarData* GetCarData(TypeCarEnum type);
    bool IsUnlockCar(TypeCarEnum type) const;
    void UnlockCar(TypeCarEnum type, TypeColorEnum color, bool isAutoSave);
    void SetCurrentCar(TypeCarEnum type, bool isAutoSave);
    void ChooseColor(TypeColorEnum color, bool isAutoSave);
    bool IsUnlockColor(TypeColorEnum color) const;
    void UnlockColor(TypeColorEnum color, bool isAutoSave);
    void UnlockCommonColor(TypeColorEnum color);
    void SetFuel(float fuelValue, bool isAutoSave);
    // The fuel system writes the tank level directly and marks the profile dirty.
    void MarkDirty();

    // Locations and missions.
    bool IsUnlockLocation(TypeLocationEnum location) const;
    void UnlockLocation(TypeLocationEnum location, bool isAutoSave);
    CompletedMissionData& GetCompletedMissionData(TypeLocationEnum location);
    int GetCountFinish(TypeLocationEnum location);
    void CompletedMission(TypeLocationEnum location, int idMission, bool isAutoSave);
    int GetCountCompletedMission() const;

    // Other progress.
    int AddExperience(int addExp, int maxExp, bool isAutoSave);
    void SetInfoQuest(const DailyQuestInfoObject& quests);
    void AddGetAchievement(AchievementNames name, bool autoSave);
    bool IsGetAchievement(AchievementNames name) const;
    void SetControl(int index, bool isAutoSave);
    void DisableAds();
    void SetSoundValue(float value, bool autoSave);
    void SetMusicValue(float value, bool autoSave);
    void SetLanguage(TypeLanguageEnum language, bool autoSave);
    void AddLanguageListener(ILanguageListener* listener);
    void RemoveLanguageListener(ILanguageListener* listener);

    std::filesystem::path ProfilePath() const;
    bool IsDirty() const { return _dataDirty; }
    int WriteCount() const { return _writes; }
    int InitCount() const { return _initCount; }

    void Awake() override;
    void Start() override;

private:
    void SetDirty();
    Routine DeferredSave();
    void ReportWriteErrors();
    void FirstRunStep();
    void NotifyMoney(int newMoney, int oldMoney);
    game::CarData* SelectedCar();
    const game::CarData* SelectedCar() const;

    std::string _profileName = "MainProfile";
    bool _clearProfileOnStart = false;
    GameData _data;
    bool _dataDirty = false;
    std::shared_ptr<DefaultProfile> _defaultProfile;
    std::vector<ILanguageListener*> _languageListeners;
    std::optional<TypeCarEnum> _carDataType;  // what GetCarData was asked for last
    std::vector<IMoneyListener*> _moneyListeners;
    int _writes = 0;
    // The deferred saves go to disk here, off the frame; Save, Load and DeleteSave wait for it.
    engine::BackgroundWriter _writer;
    int _initCount = 0;
    int _loadDepth = 0;
};

}  // namespace game
