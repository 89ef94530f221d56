#pragma once
// Listener and hook interfaces shared between subsystems. Registration everywhere is
// idempotent: adding a registered listener or removing an absent one does nothing.

#include <functional>

#include "game/core/Types.h"

namespace game {

// The root of a playable scene; started once the scene has arrived.
class IGame {
public:
    virtual ~IGame() = default;
    virtual void StartGame() = 0;
};

class IChangeStateGame {
public:
    virtual ~IChangeStateGame() = default;
    virtual void OnChangeStateGame(StateGameEnum newState) = 0;
};

class IMoneyListener {
public:
    virtual ~IMoneyListener() = default;
    virtual void OnMoneyChange(int newMoney, int oldMoney) = 0;
};

class ILanguageListener {
public:
    virtual ~ILanguageListener() = default;
    virtual void OnLanguageChange(TypeLanguageEnum newLanguage) = 0;
};

// A goal that calls the action once when the player reaches it.
class IFinish {
public:
    virtual ~IFinish() = default;
    virtual void InitFinish(std::function<void()> action) = 0;
};

}  // namespace game
