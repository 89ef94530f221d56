#pragma once
// The game state manager: the coarse state (menu, pause, game), the player's current choice of
// location, mode, mission and car, scene changes through "Loading", and the start of each new
// scene's root. Lives for the whole run.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Interfaces.h"
#include "game/core/RuntimeConsoleConfig.h"
#include "game/core/Singleton.h"
#include "game/core/Types.h"

namespace game {

struct CarMainParameters;

class GameManager : public Singleton<GameManager> {
public:
    static constexpr const char* kLoadingScene = "Loading";
    static constexpr int kReminderNotification = 3;
    static constexpr const char* kNotFoundMessage = "IGame object not found in scene! Game didn't launch..";

    // Called once by the managers creator. `musicClip` names a clip of the sound library
    // (empty: no menu music).
    void Init(bool isDebug, StateGameEnum debugGameState, const std::string& musicClip, float musicValue,
              std::shared_ptr<const RuntimeConsoleConfig> runtimeConsoleConfig);

    void SetStateGame(StateGameEnum stateGame);
    void AddChangeStateListener(IChangeStateGame* listener);
    void RemoveChangeStateListener(IChangeStateGame* listener);

    void LoadLevel();
    void RestoreMenu();
    void ReloadScene();
    void ActivateSimpleGameOnScene();

    void SetLocation(TypeLocationEnum location) { CurrentTypeLocation_ = location; }
    void SetGameMode(TypeModeEnum mode) { TypeMode_ = mode; }
    void SetIndexMission(int idMission) { IndexMission_ = idMission; }
    void SetCurrentCar(std::shared_ptr<const CarMainParameters> parameters) { CurrentCarParameters_ = std::move(parameters); }

    StateGameEnum CurrentStateGame() const { return CurrentStateGame_; }
    TypeLocationEnum CurrentTypeLocation() const { return CurrentTypeLocation_; }
    TypeModeEnum TypeMode() const { return TypeMode_; }
    int IndexMission() const { return IndexMission_; }
    const std::shared_ptr<const CarMainParameters>& CurrentCarParameters() const { return CurrentCarParameters_; }
    bool IsDebug() const { return _isDebug; }
    bool IsFakeShop() const { return _isFakeShop; }
    int IdMusic() const { return _idMusic; }
    // Signs in to the game-services network; `resultAction` (may be empty) hears the result,
    // and after a successful sign-in the achievements controller reports through it.
    void SingInService(std::function<void(bool)> resultAction, bool silent);
    // Opens the network's achievements screen, signing in first when nobody is.
    void ShowAchievements();

    // The run-time switches; retried on every call while the record is missing.
    std::shared_ptr<const RuntimeConsoleConfig> RuntimeConfig();
    std::size_t ListenerCount() const;
    int InitCount() const { return _initCount; }

    static inline bool IsFirstStart = false;
    bool IsShowedStartAds = false;

    void Awake() override;
    void Start() override;

private:
    // Finds the first live IGame in the loaded scenes and starts it, or logs the not-found line.
    void StartSceneRoot();
    Routine DeferredStart();
    Routine StartRootAtEndOfFrame();
    void ArmHook(engine::SceneManager::Token& token);

    bool _isDebug = true;
    bool _isFakeShop = true;
    StateGameEnum CurrentStateGame_ = StateGameEnum::Menu;
    TypeLocationEnum CurrentTypeLocation_ = TypeLocationEnum::None;
    TypeModeEnum TypeMode_ = TypeModeEnum::FreeRide;
    int IndexMission_ = 0;
    std::shared_ptr<const CarMainParameters> CurrentCarParameters_;
    int _idMusic = -1;
    int _initCount = 0;
    std::shared_ptr<const RuntimeConsoleConfig> _runtimeConsoleConfig;
    std::vector<IChangeStateGame*> changeStateListeners;
    bool _notifying = false;
    engine::SceneManager::Token _gameHook = 0;
    engine::SceneManager::Token _menuHook = 0;
};

}  // namespace game
