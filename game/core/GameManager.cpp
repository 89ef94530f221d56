/*
 * Keeps the game state and tells listeners when it changes, starts a scene's root object, and runs
 * scene changes through the loading scene. A request for a level or for the menu sets the state,
 * arms a one-shot hook and asks for the loading scene, whose routine reads that state to pick the
 * real target. When a scene arrives, the hook starts a routine that looks for an IGame at the end
 * of the frame. The state must therefore be set before the loading scene runs.
 */
#include "game/core/GameManager.h"

#include <algorithm>

#include "game/achievements/AchievementsController.h"
#include "game/core/DebugLogger.h"
#include "game/core/SoundBridge.h"
#include "game/localization/DTextSource.h"
#include "game/services/GameServiceManager.h"
#include "game/services/NotificationService.h"

namespace game {

void GameManager::Awake() {
    // The object has to outlive scene changes, because the hooks armed below are answered after
    // the old scene has gone.
    engine::DontDestroyOnLoad(GetGameObject());
    _idMusic = -1;
}

void GameManager::Start() {
    StartRoutine(DeferredStart());
    // The daily reminder, renewed at every start of the application.
    NotificationService::Cancel(kReminderNotification);
    // Created after the cancel under the same id; the other way round, the cancel would take away
    // the new reminder.
    NotificationService::CreateRepeatableNotification(kReminderNotification, Application::ProductName(),
                                                      DLocalizationManager::Instance()->GetLocalText("push_3"));
}

void GameManager::Init(bool isDebug, StateGameEnum debugGameState, const std::string& musicClip, float musicValue,
                       std::shared_ptr<const RuntimeConsoleConfig> runtimeConsoleConfig) {
    ++_initCount;
    _runtimeConsoleConfig = std::move(runtimeConsoleConfig);
    _isDebug = isDebug;
    _isFakeShop = false;
    SetStateGame(debugGameState);
    CurrentStateGame_ = debugGameState;
    _idMusic = -1;
    // Outside development builds the debug choices give way to the menu, so listeners registered
    // by then hear two changes: debugGameState, then Menu.
    if (!Application::IsDevelopmentBuild()) {
        SetStateGame(StateGameEnum::Menu);
        _isDebug = false;
        _isFakeShop = false;
    }
    if (!musicClip.empty()) {
        _idMusic = SoundBridge::PlayMusic(musicClip, musicValue, true, true, 0.0f, 0.0f);
    }
}

void GameManager::SetStateGame(StateGameEnum stateGame) {
    CurrentStateGame_ = stateGame;
    // Listeners must not change the list while notified; removals mid-way are tolerated by
    // blanking the slot, so nobody removed is called.
    _notifying = true;
    // Indexed, with the size read anew each turn, because a callback that adds a listener may
    // reallocate the vector; the newcomer is then called in this same pass.
    for (std::size_t i = 0; i < changeStateListeners.size(); ++i) {
        if (IChangeStateGame* l = changeStateListeners[i]) l->OnChangeStateGame(stateGame);
    }
    _notifying = false;
    std::erase(changeStateListeners, nullptr);
}

// The list does not own its listeners, so each must be removed before it is destroyed. A new
// listener is not told the current state.
void GameManager::AddChangeStateListener(IChangeStateGame* listener) {
    if (!listener) return;
    if (std::find(changeStateListeners.begin(), changeStateListeners.end(), listener) != changeStateListeners.end()) {
        return;
    }
    changeStateListeners.push_back(listener);
}

void GameManager::RemoveChangeStateListener(IChangeStateGame* listener) {
    auto it = std::find(changeStateListeners.begin(), changeStateListeners.end(), listener);
    if (it == changeStateListeners.end()) return;
    // Erasing during a notification would shift the rest down: with A, B, C, if A removes itself
    // at index 0, B moves to 0 and the loop goes on at 1 with C, missing B.
    if (_notifying) {
        *it = nullptr;
    } else {
        changeStateListeners.erase(it);
    }
}

std::size_t GameManager::ListenerCount() const {
    return static_cast<std::size_t>(std::count_if(changeStateListeners.begin(), changeStateListeners.end(),
                                                  [](auto* l) { return l != nullptr; }));
}

void GameManager::SingInService(std::function<void(bool)> resultAction, bool silent) {
    GameServiceManager::Instance()->Auth(
        [resultAction = std::move(resultAction)](bool result) {
            // The caller hears the result first; the achievements controller is attached
            // afterwards, and only on success.
            if (resultAction) resultAction(result);
            if (result) GameServiceManager::Instance()->SetAchievementsController(AchievementsController::Instance());
        },
        silent);
}

void GameManager::ShowAchievements() { GameServiceManager::ShowAchievements(); }

std::shared_ptr<const RuntimeConsoleConfig> GameManager::RuntimeConfig() {
    if (!_runtimeConsoleConfig) _runtimeConsoleConfig = RuntimeConsoleConfig::Load();
    return _runtimeConsoleConfig;
}

void GameManager::StartSceneRoot() {
    IGame* root = nullptr;
    engine::Engine::Get().ForEachComponent([&](Component& c) {
        if (!root) root = dynamic_cast<IGame*>(&c);
    });
    if (root) {
        root->StartGame();
    } else {
        DebugLogger::Log(kNotFoundMessage, Color::Magenta());
    }
}

Routine GameManager::DeferredStart() {
    co_await EndOfFrame{};
    StartSceneRoot();
    co_await EndOfFrame{};
}

Routine GameManager::StartRootAtEndOfFrame() {
    co_await EndOfFrame{};
    StartSceneRoot();
}

// A token of 0 means no hook is armed. Arming again replaces the earlier subscription, so one
// arrival does not start the root twice through the same token. The next scene to arrive uses the
// hook up, whatever its name.
void GameManager::ArmHook(engine::SceneManager::Token& token) {
    auto& scenes = engine::Engine::Get().Scenes();
    if (token != 0) scenes.UnsubscribeSceneLoaded(token);
    Ref<GameManager> self(this);
    engine::SceneManager::Token* slot = &token;
    // slot points into the manager itself, so it is used only after self has shown that the
    // manager still exists.
    token = scenes.SubscribeSceneLoaded([self, slot](Scene&) {
        GameManager* gm = self.Get();
        if (!gm) return;
        engine::Engine::Get().Scenes().UnsubscribeSceneLoaded(*slot);
        *slot = 0;
        gm->StartRoutine(gm->StartRootAtEndOfFrame());
    });
}

void GameManager::ActivateSimpleGameOnScene() { ArmHook(_gameHook); }

void GameManager::LoadLevel() {
    ActivateSimpleGameOnScene();
    SetStateGame(StateGameEnum::Game);
    engine::Engine::Get().Scenes().LoadScene(kLoadingScene);
}

void GameManager::RestoreMenu() {
    SetStateGame(StateGameEnum::Menu);
    ArmHook(_menuHook);
    engine::Engine::Get().Scenes().LoadScene(kLoadingScene);
}

void GameManager::ReloadScene() {
    Log::Info("RELOAD");
    RestoreMenu();
    if (Scene* active = engine::Engine::Get().Scenes().ActiveScene()) {
        engine::Engine::Get().Scenes().LoadScene(active->Name());
    }
}

}  // namespace game
