/*
 * Holds the profile in _data and moves it between memory, disk and the sound, settings and
 * language services. Init sets the file name, the clear flag and the default profile, so it has to
 * come before Start, which either clears or loads. The setters change _data first, tell listeners
 * where there are some, and then go through SetDirty or, in a few cases, straight to Save. Load
 * and Clear call each other when the file is missing or unreadable, and _loadDepth limits that
 * recursion.
 */
#include "game/core/DataManager.h"

#include <algorithm>
#include <limits>

#include "game/core/ConfigReader.h"
#include "game/core/ProfileCodec.h"
#include "game/core/SoundBridge.h"
#include "game/localization/DTextSource.h"
#include "platform/engine/Files.h"

namespace game {

// The result is never null: with no usable record it holds the built-in values, and problems found
// inside a usable record are only logged.
std::shared_ptr<DefaultProfile> DefaultProfile::Load() {
    auto record = std::make_shared<DefaultProfile>();
    const auto json = Resources::LoadConfig("DefaultProfile");
    if (!json) {
        Log::Warning("Config record " + Resources::ConfigFile("DefaultProfile").string() +
                     " is missing or unreadable; a new player starts from the built-in profile");
        return record;
    }
    std::vector<std::string> problems;
    const auto it = json->find("profileData");
    if (it == json->end() || !it->is_object()) {
        Log::Error("Config record DefaultProfile has no \"profileData\" record; the built-in profile is used");
        return record;
    }
    record->profileData = ProfileFromJson(*it, &problems);
    for (const auto& p : problems) Log::Error("Config record DefaultProfile: " + p);
    return record;
}

void DataManager::Awake() { engine::DontDestroyOnLoad(GetGameObject()); }

void DataManager::Init(const std::string& profileName, bool clearProfileOnStart,
                       std::shared_ptr<DefaultProfile> defaultProfile, const std::string& instanceLanguage) {
    ++_initCount;
    _profileName = profileName;
    _clearProfileOnStart = clearProfileOnStart;
    _defaultProfile = std::move(defaultProfile);
    if (_defaultProfile) {
        // The language goes into the default profile, not into _data, so it takes effect when
        // Clear copies that profile. Any text other than "RU" gives English.
        _defaultProfile->profileData.TypeLanguage =
            instanceLanguage == "RU" ? TypeLanguageEnum::Russian : TypeLanguageEnum::English;
    }
    // Outside development builds the request to wipe progress at start is dropped, whatever the
    // caller passed.
    if (!Application::IsDevelopmentBuild()) _clearProfileOnStart = false;
}

void DataManager::Start() {
    if (_clearProfileOnStart) {
        Clear();
    } else {
        Load();
    }
}

std::filesystem::path DataManager::ProfilePath() const {
    return Application::PersistentDataPath() / (_profileName + ".json");
}

// Flushing first keeps an older deferred write from landing after this one and replacing newer
// data. A failed write is logged and not counted; _data stays as it is.
void DataManager::Save() {
    FlushWrites();
    std::string error;
    if (!engine::WriteFileAtomic(ProfilePath(), EncodeProfile(_data), &error)) {
        Log::Error("The profile could not be saved: " + error);
        return;
    }
    ++_writes;
}

void DataManager::Load() {
    FlushWrites();
    const auto path = ProfilePath();
    ++_loadDepth;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        const auto text = engine::ReadWholeFile(path);
        // This text stands when the file could not be read at all; otherwise DecodeProfile is
        // given the string to report its own reason.
        std::string error = "it cannot be read";
        std::vector<std::string> problems;
        std::optional<GameData> loaded;
        if (text) loaded = DecodeProfile(*text, &error, &problems);
        if (loaded) {
            for (const auto& p : problems) Log::Warning("Profile " + path.string() + ": " + p + "; its default is used");
            _data = std::move(*loaded);
            SoundBridge::SetGlobalSoundsVolume(_data.SoundValue);
            SoundBridge::SetGlobalMusicVolume(_data.MusicValue);
        } else {
            // Keep the player's file: it may be mended by hand or by a later version.
            const auto aside = engine::KeepAside(path);
            Log::Error("Profile " + path.string() + " could not be loaded because " + error + "; it was kept as " +
                       (aside ? aside->string() : std::string("(could not be moved)")) + " and a new profile starts");
            // Clear saves a fresh file and loads it again one level deeper. If that file fails
            // too, the third nested Load stops here and keeps the profile already in _data instead
            // of recursing without end.
            if (_loadDepth < 3) Clear();
        }
    } else if (_loadDepth < 3) {
        Clear();
    }
    FirstRunStep();
    --_loadDepth;
}

// The new profile is written and then read back through Load, so memory matches what the file
// really holds. Called from inside Load, this goes one level deeper, up to a depth of 3.
void DataManager::Clear() {
    _data = _defaultProfile ? _defaultProfile->profileData : GameData{};
    Save();
    std::error_code ec;
    if (std::filesystem::exists(ProfilePath(), ec) && _loadDepth < 3) {
        Load();
    } else if (!std::filesystem::exists(ProfilePath(), ec)) {
        // Nothing reached the disk, so the session goes on with the built-in values.
        _data = GameData{};
    }
    // Both volumes are pushed to the sound system here because Load does so only after a
    // successful decode. No save is needed, as the values come from _data unchanged.
    SetSoundValue(_data.SoundValue, false);
    SetMusicValue(_data.MusicValue, false);
}

void DataManager::FirstRunStep() {
    SettingsStore& settings = SettingsStore::Get();
    // The wipe comes before the FirstSession check, so the key is set again right after it.
    if (_clearProfileOnStart) settings.DeleteAll();
    if (!settings.HasKey("FirstSession")) settings.SetInt("FirstSession", 1);
    settings.Save();
    Log::Info("Set default quality");
}

// Only the file and the FirstSession key go; _data in memory is untouched. With the error code, a
// file that does not exist is no failure and nothing is thrown.
void DataManager::DeleteSave() {
    FlushWrites();  // a save still on its way would bring the file back
    SettingsStore& settings = SettingsStore::Get();
    if (settings.HasKey("FirstSession")) settings.DeleteKey("FirstSession");
    std::error_code ec;
    std::filesystem::remove(ProfilePath(), ec);
}

// Only the first change starts a routine. Changes made during its one-second wait find the flag
// set and travel in the same write: three purchases within that second cost one file write.
void DataManager::SetDirty() {
    if (_dataDirty) return;
    _dataDirty = true;
    StartRoutine(DeferredSave());
}

void DataManager::MarkDirty() { SetDirty(); }

Routine DataManager::DeferredSave() {
    co_await WaitSeconds(1.0f);
    // Encoded here, written and flushed to disk on the writer's thread.
    ReportWriteErrors();
    _writer.Write(ProfilePath(), EncodeProfile(_data));
    ++_writes;
    // Cleared after encoding, so the next change starts a new wait.
    _dataDirty = false;
}

void DataManager::FlushWrites() {
    _writer.Flush();
    ReportWriteErrors();
}

void DataManager::ReportWriteErrors() {
    for (const std::string& error : _writer.TakeErrors()) Log::Error("The profile could not be saved: " + error);
}

// The loop runs over a copy so that a listener may add or remove listeners in its callback. The
// second lookup skips one that was removed meanwhile; one added meanwhile hears only the next
// change.
void DataManager::NotifyMoney(int newMoney, int oldMoney) {
    const auto listeners = _moneyListeners;
    for (IMoneyListener* l : listeners) {
        if (std::find(_moneyListeners.begin(), _moneyListeners.end(), l) != _moneyListeners.end()) {
            l->OnMoneyChange(newMoney, oldMoney);
        }
    }
}

void DataManager::AddMoney(int money) {
    const int old = _data.PlayerData.Money;
    // The comparison is done by subtraction, so the sum cannot overflow for a balance of zero or
    // more. An amount that would reach the int maximum is dropped whole: with 647 left to the
    // maximum, 646 is added and 647 is not.
    if (money < std::numeric_limits<int>::max() - old) _data.PlayerData.Money = old + money;
    if (_data.PlayerData.Money != old) NotifyMoney(_data.PlayerData.Money, old);
    SetDirty();
    Log::Info("ADD MONEY");
}

void DataManager::SetMoney(int money) {
    const int old = _data.PlayerData.Money;
    _data.PlayerData.Money = money;
    NotifyMoney(money, old);
    SetDirty();
}

bool DataManager::CheckForSpend(int money) const { return _data.PlayerData.Money >= money; }

// Returns false and changes nothing when the balance is too small; a price equal to the balance is
// accepted and leaves 0.
bool DataManager::SpendMoney(int money) {
    if (!CheckForSpend(money)) return false;
    const int old = _data.PlayerData.Money;
    _data.PlayerData.Money -= money;
    if (_data.PlayerData.Money != old) NotifyMoney(_data.PlayerData.Money, old);
    SetDirty();
    return true;
}

void DataManager::AddMoneyListener(IMoneyListener* listener) {
    if (listener && std::find(_moneyListeners.begin(), _moneyListeners.end(), listener) == _moneyListeners.end()) {
        _moneyListeners.push_back(listener);
    }
}

void DataManager::RemoveMoneyListener(IMoneyListener* listener) { std::erase(_moneyListeners, listener); }

// The type is remembered even when the car is not owned, and CarData and SetFuel then work on it.
// The pointer leads into the vector of owned cars, so do not keep it across UnlockCar, which may
// move the elements.
game::CarData* DataManager::GetCarData(TypeCarEnum type) {
    _carDataType = type;
    return CarData();
}

game::CarData* DataManager::CarData() {
    if (!_carDataType) return nullptr;
    for (auto& c : _data.PlayerData.CarData) {
        if (c._typeCar == *_carDataType) return &c;
    }
    return nullptr;
}

bool DataManager::IsUnlockCar(TypeCarEnum type) const {
    return std::any_of(_data.PlayerData.CarData.begin(), _data.PlayerData.CarData.end(),
                       [&](const auto& c) { return c._typeCar == type; });
}

void DataManager::UnlockCar(TypeCarEnum type, TypeColorEnum color, bool isAutoSave) {
    Log::Error("UNLOCK CAR: " + std::string(EnumName(type)));
    // An owned car is left alone, so unlocking it again does not reset its colours or fuel.
    if (IsUnlockCar(type)) return;
    _data.PlayerData.CarData.emplace_back(type, color, std::vector<TypeColorEnum>{color}, 1.0f);
    if (isAutoSave) SetDirty();
}

void DataManager::SetCurrentCar(TypeCarEnum type, bool isAutoSave) {
    _data.PlayerData.SelectCar = type;
    if (isAutoSave) SetDirty();
}

// Null when the selected type is not among the owned cars. SetCurrentCar stores a type without
// checking ownership, so callers must test for this.
game::CarData* DataManager::SelectedCar() {
    for (auto& c : _data.PlayerData.CarData) {
        if (c._typeCar == _data.PlayerData.SelectCar) return &c;
    }
    return nullptr;
}

const game::CarData* DataManager::SelectedCar() const { return const_cast<DataManager*>(this)->SelectedCar(); }

void DataManager::ChooseColor(TypeColorEnum color, bool isAutoSave) {
    game::CarData* car = SelectedCar();
    if (!car) {
        Log::Warning("ChooseColor: the selected car " + std::string(EnumName(_data.PlayerData.SelectCar)) +
                     " is not owned; nothing is painted");
        return;
    }
    car->_typeColor = color;
    if (isAutoSave) SetDirty();
}

// A common colour counts for whichever car is selected, even when that car is not owned; otherwise
// the selected car's own list decides.
bool DataManager::IsUnlockColor(TypeColorEnum color) const {
    const game::CarData* car = SelectedCar();
    const auto& common = _data.PlayerData.CommonColors;
    if (std::find(common.begin(), common.end(), color) != common.end()) return true;
    return car && std::find(car->UnlockColor.begin(), car->UnlockColor.end(), color) != car->UnlockColor.end();
}

void DataManager::UnlockColor(TypeColorEnum color, bool isAutoSave) {
    Log::Error("UNLOCK COLOR: " + std::string(EnumName(color)));
    game::CarData* car = SelectedCar();
    if (!car) return;
    if (std::find(car->UnlockColor.begin(), car->UnlockColor.end(), color) != car->UnlockColor.end()) return;
    car->UnlockColor.push_back(color);
    if (isAutoSave) SetDirty();
}

void DataManager::UnlockCommonColor(TypeColorEnum color) {
    auto& common = _data.PlayerData.CommonColors;
    if (std::find(common.begin(), common.end(), color) == common.end()) common.push_back(color);
    SetDirty();
}

// Acts on the car last asked for through GetCarData, which need not be the selected one.
void DataManager::SetFuel(float fuelValue, bool isAutoSave) {
    if (game::CarData* car = CarData()) car->Fuel = fuelValue;
    if (isAutoSave) SetDirty();
}

bool DataManager::IsUnlockLocation(TypeLocationEnum location) const {
    const auto& list = _data.PlayerData.UnlockLocation;
    return std::find(list.begin(), list.end(), location) != list.end();
}

void DataManager::UnlockLocation(TypeLocationEnum location, bool isAutoSave) {
    Log::Info("Unlock location= " + std::string(EnumName(location)));
    if (IsUnlockLocation(location)) return;
    _data.PlayerData.UnlockLocation.push_back(location);
    if (isAutoSave) SetDirty();
}

// A location without a record gets one with a count of 0, so even GetCountFinish can add to the
// profile; this alone does not mark it dirty. The reference holds only until another record is
// appended.
CompletedMissionData& DataManager::GetCompletedMissionData(TypeLocationEnum location) {
    auto& list = _data.PlayerData.CompletedLevel;
    for (auto& c : list) {
        if (c._typeLocation == location) return c;
    }
    list.push_back(CompletedMissionData{location, 0});
    return list.back();
}

int DataManager::GetCountFinish(TypeLocationEnum location) { return GetCompletedMissionData(location).CountCompleted(); }

void DataManager::CompletedMission(TypeLocationEnum location, int idMission, bool isAutoSave) {
    CompletedMissionData& record = GetCompletedMissionData(location);
    // With a count of 3, missions 0 to 2 return here and keep the progress, while 3 and above go
    // on to the record.
    if (idMission < record.CountCompleted()) return;
    record.SetNewCountCompleted(idMission);
    if (isAutoSave) SetDirty();
}

int DataManager::GetCountCompletedMission() const {
    int sum = 0;
    for (const auto& c : _data.PlayerData.CompletedLevel) sum += c.CountCompleted();
    return sum;
}

// The cap applies to the sum: 90 plus 20 with a maximum of 100 stores and returns 100.
int DataManager::AddExperience(int addExp, int maxExp, bool isAutoSave) {
    int& xp = _data.PlayerData.Experience;
    xp = std::min(xp + addExp, maxExp);
    if (isAutoSave) SetDirty();
    return xp;
}

void DataManager::SetInfoQuest(const DailyQuestInfoObject& quests) {
    _data.PlayerData.DailyQuestInfoObject = quests;
    SetDirty();
}

void DataManager::AddGetAchievement(AchievementNames name, bool autoSave) {
    _data.PlayerData.GetAchievement.push_back(name);
    // Written at once through Save, without the one-second wait of most other changes.
    if (autoSave) Save();
}

bool DataManager::IsGetAchievement(AchievementNames name) const {
    const auto& list = _data.PlayerData.GetAchievement;
    return std::find(list.begin(), list.end(), name) != list.end();
}

void DataManager::SetControl(int index, bool isAutoSave) {
    _data.PlayerData.IndexControl = index;
    if (isAutoSave) SetDirty();
}

void DataManager::DisableAds() {
    _data.PlayerData.adsDisabled = true;
    SetDirty();
}

void DataManager::SetSoundValue(float value, bool autoSave) {
    _data.SoundValue = value;
    SoundBridge::SetGlobalSoundsVolume(value);
    if (autoSave) Save();
}

void DataManager::SetMusicValue(float value, bool autoSave) {
    _data.MusicValue = value;
    SoundBridge::SetGlobalMusicVolume(value);
    if (autoSave) Save();
}

// The localization manager switches before the listeners are called, so texts they fetch from it
// are already in the new language. The listeners are walked as a copy, which lets one remove
// itself in its callback.
void DataManager::SetLanguage(TypeLanguageEnum language, bool autoSave) {
    _data.TypeLanguage = language;
    SettingsStore::Get().SetInt("language", language == TypeLanguageEnum::Russian ? 0 : 1);
    DLocalizationManager::Instance()->ChangeLanguage(language == TypeLanguageEnum::Russian ? "RU" : "EN");
    const auto listeners = _languageListeners;
    for (ILanguageListener* l : listeners) l->OnLanguageChange(_data.TypeLanguage);
    if (autoSave) SetDirty();
}

void DataManager::AddLanguageListener(ILanguageListener* listener) {
    if (listener && std::find(_languageListeners.begin(), _languageListeners.end(), listener) == _languageListeners.end()) {
        _languageListeners.push_back(listener);
    }
}

void DataManager::RemoveLanguageListener(ILanguageListener* listener) { std::erase(_languageListeners, listener); }

}  // namespace game
