/*
 * Lets game code drive the car through ICarPhysics without including the vehicle package.
 * SetController has to be called before the commands have an effect, and it may be called again to
 * switch to another controller.
 */
#pragma once
// The vehicle package's player car controller behind the game's car interface.

#include "game/car/ICarPhysics.h"
#include "game/core/Engine.h"

namespace vehicle {
// Declared only, so that users of this header do not pull in the vehicle headers.
class PlayerCarController;
}

namespace game {

class PlayerCarPhysics : public Component, public ICarPhysics {
public:
    void SetController(vehicle::PlayerCarController* controller) { _car = controller; }
    vehicle::PlayerCarController* Controller() const { return _car.Get(); }

    void StartEngine() override;
    void KillEngine() override;
    bool IsEngineRunning() const override;
    void SetCanControl(bool canControl) override;
    bool CanControl() const override;
    void SetHandbrakeHold(bool hold) override;
    bool HandbrakeHold() const override;
    void AddNitro(float amount) override;
    float NitroReserve() const override;
    float ThrottleInput() const override;
    float BrakeInput() const override;
    float SpeedKmh() const override;
    float MaxSpeedKmh() const override;
    float EngineRpm() const override;
    float MinEngineRpm() const override;
    float MaxEngineRpm() const override;
    float EngineTorque() const override;

private:
    // Checked at each use, because the controller can be gone while this component is still there.
    Ref<vehicle::PlayerCarController> _car;
};

}  // namespace game
