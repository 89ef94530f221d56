/*
 * Drains the fuel tank, stops the engine when it runs dry, and passes fuel and nitro levels to
 * listeners. Both systems stay idle until Init gives them the car physics, and they follow the
 * game state through a pause flag. An empty tank leads from Update to CheckFuel, which schedules
 * the refill offer; RepairFuel fills the tank and allows the next offer.
 */
#include "game/car/FuelNosSystems.h"

#include <algorithm>
#include <cmath>

#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/Invoker.h"

namespace game {

void FuelCarSystem::Init(float fuelValue, float consumptionFuel, ICarPhysics* currentCarPhysics) {
    _fuelValue = fuelValue;
    // Scales the catalogue figure to a share of the tank per update: 50 becomes 0.0005, so full
    // throttle empties a full tank in about 2000 updates.
    _consumptionFuel = consumptionFuel / 100000.0f;
    _currentCarPhysics = currentCarPhysics;
    GameManager* gm = GameManager::Instance();
    // Read directly, so the flag is right even if no state change follows.
    _isPause = gm->CurrentStateGame() != StateGameEnum::Game;
    gm->AddChangeStateListener(this);
    _canCheckFuel = true;
    _canGlobalCheckFuel = true;
}

void FuelCarSystem::AddFuelListener(IFuelListener* listener) {
    if (listener && std::find(_fuelListeners.begin(), _fuelListeners.end(), listener) == _fuelListeners.end()) {
        _fuelListeners.push_back(listener);
    }
}

void FuelCarSystem::RemoveFuelListener(IFuelListener* listener) { std::erase(_fuelListeners, listener); }

void FuelCarSystem::OnChangeStateGame(StateGameEnum newState) { _isPause = newState != StateGameEnum::Game; }

void FuelCarSystem::Update() {
    if (!_currentCarPhysics || !_currentCarPhysics->IsEngineRunning() || _isPause) return;
    const float throttle = _currentCarPhysics->ThrottleInput();
    const float brake = _currentCarPhysics->BrakeInput();
    // Throttle wins over brake, and with neither pressed the engine idles at 5 percent of full
    // use.
    const float input = throttle > 0.0f ? throttle : brake > 0.0f ? brake : 0.05f;
    _fuelValue = std::clamp(_fuelValue - _consumptionFuel * input, 0.0f, 1.0f);
    // Snaps the last thousandth to exactly zero, the value FuelViewer compares against to start
    // blinking.
    if (std::fabs(_fuelValue) < 0.001f) {
        _fuelValue = 0.0f;
        _currentCarPhysics->KillEngine();
        CheckFuel();
    }
    // Iterates over a copy, so a listener may add or remove itself inside the callback.
    const auto listeners = _fuelListeners;
    for (IFuelListener* l : listeners) l->OnFuelChange(_fuelValue);
    if (DataManager::IsAwake()) {
        DataManager* dm = DataManager::Instance();
        if (CarData* car = dm->CarData()) car->Fuel = _fuelValue;
        dm->MarkDirty();
    }
}

void FuelCarSystem::CheckFuel() {
    // One offer per empty tank: the flag drops once an offer is scheduled and rises again in
    // RepairFuel. Outside free ride it is left untouched.
    if (!_canCheckFuel) return;
    if (!GameManager::IsAwake() || GameManager::Instance()->TypeMode() != TypeModeEnum::FreeRide) return;
    _canCheckFuel = false;
    // The delayed calls can outlive this component, so they hold a checked reference instead of a
    // bare pointer.
    Ref<FuelCarSystem> self(this);
    Invoker::InvokeDelayed(
        [self] {
            if (FuelCarSystem* s = self.Get(); s && s->showRefillOffer) s->showRefillOffer(*s);
        },
        1.5f);
    Invoker::InvokeDelayed(
        [self] {
            if (FuelCarSystem* s = self.Get()) s->_canGlobalCheckFuel = false;
        },
        2.0f);
}

void FuelCarSystem::RepairFuel() {
    _fuelValue = 1.0f;
    if (_currentCarPhysics) _currentCarPhysics->StartEngine();
    _canCheckFuel = true;
    _canGlobalCheckFuel = true;
    const auto listeners = _fuelListeners;
    for (IFuelListener* l : listeners) l->OnFuelChange(1.0f);
}

void FuelCarSystem::OnDestroy() {
    // The manager was handed this object's pointer in Init, so it must be withdrawn before the
    // object goes; the check covers a manager that is no longer there.
    if (GameManager::IsAwake()) GameManager::Instance()->RemoveChangeStateListener(this);
}

void NosCarSystem::Init(ICarPhysics* currentCarPhysics) {
    _currentCarPhysics = currentCarPhysics;
    GameManager* gm = GameManager::Instance();
    _isPause = gm->CurrentStateGame() != StateGameEnum::Game;
    gm->AddChangeStateListener(this);
}

void NosCarSystem::AddFuelListener(INosListener* listener) {
    if (listener && std::find(_nosListeners.begin(), _nosListeners.end(), listener) == _nosListeners.end()) {
        _nosListeners.push_back(listener);
    }
}

void NosCarSystem::RemoveFuelListener(INosListener* listener) { std::erase(_nosListeners, listener); }

void NosCarSystem::OnChangeStateGame(StateGameEnum newState) { _isPause = newState != StateGameEnum::Game; }

void NosCarSystem::Update() {
    if (!_currentCarPhysics || !_currentCarPhysics->IsEngineRunning() || _isPause) return;
    // Nothing is consumed here; the reserve is read from the physics and passed on.
    const float reserve = _currentCarPhysics->NitroReserve();
    const auto listeners = _nosListeners;
    for (INosListener* l : listeners) l->OnNosChange(reserve);
}

void NosCarSystem::OnDestroy() {
    if (GameManager::IsAwake()) GameManager::Instance()->RemoveChangeStateListener(this);
}

}  // namespace game
