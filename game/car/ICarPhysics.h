#pragma once
// The player's car as the game drives it: the operations of the vehicle package's car
// controller that the car, fuel, nitro and city code rely on.

namespace game {

class ICarPhysics {
public:
    virtual ~ICarPhysics() = default;
    virtual void StartEngine() = 0;
    virtual void KillEngine() = 0;
    virtual bool IsEngineRunning() const = 0;
    // While false, the player's input does not drive the car.
    virtual void SetCanControl(bool canControl) = 0;
    virtual bool CanControl() const = 0;
    // While set, the handbrake is held at full so the car waits where it was placed.
    virtual void SetHandbrakeHold(bool hold) = 0;
    virtual bool HandbrakeHold() const = 0;
    virtual void AddNitro(float amount) = 0;  // the reserve stays within 0..100
    virtual float NitroReserve() const = 0;
    virtual float ThrottleInput() const = 0;  // 0..1
    virtual float BrakeInput() const = 0;     // 0..1
    virtual float SpeedKmh() const = 0;
    virtual float MaxSpeedKmh() const = 0;
    virtual float EngineRpm() const = 0;
    virtual float MinEngineRpm() const = 0;
    virtual float MaxEngineRpm() const = 0;
    virtual float EngineTorque() const = 0;
};

}  // namespace game
