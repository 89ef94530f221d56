#pragma once
// Fuel and nitro on the player's car. In free ride the tank drains per rendered frame with the
// pedal inputs while the engine runs and the game is in play; an empty tank kills the engine
// and offers a refill 1.5 s later. The nitro reserve itself lives in the vehicle package; the
// nitro system only reports it.

#include <functional>
#include <vector>

#include "game/car/ICarPhysics.h"
#include "game/core/Engine.h"
#include "game/core/Interfaces.h"

namespace game {

class IFuelListener {
public:
    virtual ~IFuelListener() = default;
    virtual void OnFuelChange(float newFuel) = 0;
};

class INosListener {
public:
    virtual ~INosListener() = default;
    virtual void OnNosChange(float newNos) = 0;
};

class FuelCarSystem : public Component, public IChangeStateGame {
public:
    void Init(float fuelValue, float consumptionFuel, ICarPhysics* currentCarPhysics);
    void AddFuelListener(IFuelListener* listener);
    void RemoveFuelListener(IFuelListener* listener);
    // Fills the tank and starts the engine again.
    void RepairFuel();
    void OnChangeStateGame(StateGameEnum newState) override;

    float FuelValue() const { return _fuelValue; }
    bool CanCheckFuel() const { return _canGlobalCheckFuel; }
    bool IsInitialised() const { return _currentCarPhysics != nullptr; }

    // Shows the refill offer; set by the car controller to open the fuel popup with RepairFuel.
    std::function<void(FuelCarSystem&)> showRefillOffer;

    void Update() override;
    void OnDestroy() override;

private:
    void CheckFuel();

    float _fuelValue = 1.0f;
    float _consumptionFuel = 0.0f;
    bool _canCheckFuel = false;
    bool _canGlobalCheckFuel = false;
    ICarPhysics* _currentCarPhysics = nullptr;
    std::vector<IFuelListener*> _fuelListeners;
    bool _isPause = true;
};

class NosCarSystem : public Component, public IChangeStateGame {
public:
    void Init(ICarPhysics* currentCarPhysics);
    void AddFuelListener(INosListener* listener);
    void RemoveFuelListener(INosListener* listener);
    void OnChangeStateGame(StateGameEnum newState) override;
    float NosValue() const { return _currentCarPhysics ? _currentCarPhysics->NitroReserve() : 0.0f; }

    void Update() override;
    void OnDestroy() override;

private:
    ICarPhysics* _currentCarPhysics = nullptr;
    std::vector<INosListener*> _nosListeners;
    bool _isPause = true;
};

}  // namespace game
