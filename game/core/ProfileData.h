/*
 * Plain records nested from the outside in: GameData holds the settings and one PlayerData, which
 * holds the owned cars, mission counts, quests and achievements. The member initialisers are the
 * profile that reading starts from, so changing one changes what a file without that key loads as.
 * Equality is defaulted from GameData down to the car and quest records, so a new field joins the
 * comparison by itself; vectors compare in order and floats exactly.
 */
#pragma once
// The player profile records, as stored in MainProfile.json. Field names are the file's keys.

#include <memory>
#include <string>
#include <vector>

#include "game/core/Types.h"

namespace game {

struct CarInformation {
    TypeCarEnum _typeCar = TypeCarEnum::Car1;
    TypeColorEnum _typeColor = TypeColorEnum::Color1;
    TypeCarEnum TypeCar() const { return _typeCar; }
    TypeColorEnum TypeColor() const { return _typeColor; }
    friend bool operator==(const CarInformation&, const CarInformation&) = default;
};

// An owned car.
struct CarData : CarInformation {
    std::vector<TypeColorEnum> UnlockColor;
    float Fuel = 1.0f;  // tank level 0..1

    // Leaves UnlockColor empty although the car is painted Color1; the starting car in PlayerData
    // lists Color1 explicitly.
    CarData() = default;
    CarData(TypeCarEnum typeCar, TypeColorEnum typeColor, std::vector<TypeColorEnum> unlockColor, float fuel)
        : CarInformation{typeCar, typeColor}, UnlockColor(std::move(unlockColor)), Fuel(fuel) {}
    friend bool operator==(const CarData&, const CarData&) = default;
};

struct CompletedMissionData {
    TypeLocationEnum _typeLocation = TypeLocationEnum::None;
    int _countCompleted = 0;
    TypeLocationEnum TypeLocation() const { return _typeLocation; }
    int CountCompleted() const { return _countCompleted; }
    // Takes a zero-based id and stores the count that includes it: id 2 gives 3. The former count
    // is replaced, whatever it was.
    void SetNewCountCompleted(int id) { _countCompleted = id + 1; }
    friend bool operator==(const CompletedMissionData&, const CompletedMissionData&) = default;
};

// Nothing here ties the counts to the two flags; code that moves currCount must also set
// isCompleted.
struct DailyQuestInfo {
    DailyQuestType questType = DailyQuestType::WinRace;
    int currCount = 0;
    int needCount = 0;
    bool isCompleted = false;
    bool isRewardClaimed = false;
    friend bool operator==(const DailyQuestInfo&, const DailyQuestInfo&) = default;
};

struct DailyQuestInfoObject {
    std::vector<DailyQuestInfo> _dailyQuestInfos;
    const std::vector<DailyQuestInfo>& DailyQuestInfos() const { return _dailyQuestInfos; }
    friend bool operator==(const DailyQuestInfoObject&, const DailyQuestInfoObject&) = default;
};

struct PlayerData {
    bool adsDisabled = false;
    int Money = 0;
    std::vector<CompletedMissionData> CompletedLevel;
    std::vector<TypeLocationEnum> UnlockLocation{TypeLocationEnum::Location1};
    // The type needs its game:: prefix because the member has the same name.
    std::vector<game::CarData> CarData{game::CarData(TypeCarEnum::Car1, TypeColorEnum::Color1, {TypeColorEnum::Color1}, 1.0f)};
    std::vector<TypeColorEnum> CommonColors;
    TypeCarEnum SelectCar = TypeCarEnum::Car1;
    game::DailyQuestInfoObject DailyQuestInfoObject;
    std::vector<AchievementNames> GetAchievement;
    int Experience = 0;
    int IndexControl = 0;
    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

struct GameData {
    std::string Version = "1.0";
    float SoundValue = 1.0f;
    float MusicValue = 1.0f;
    game::PlayerData PlayerData;
    TypeLanguageEnum TypeLanguage = TypeLanguageEnum::English;
    friend bool operator==(const GameData&, const GameData&) = default;
};

// The designer's record for a new player (data/config/DefaultProfile.json).
struct DefaultProfile {
    GameData profileData;
    static std::shared_ptr<DefaultProfile> Load();
};

}  // namespace game
