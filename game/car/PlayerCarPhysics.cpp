/*
 * Forwards the game's car interface to the vehicle package's controller and tests the reference on
 * every call. Without a live controller the commands do nothing and the queries answer false or 0,
 * so callers need no check of their own.
 */
#include "game/car/PlayerCarPhysics.h"

#include "platform/vehicle/PlayerCarController.h"

namespace game {

void PlayerCarPhysics::StartEngine() {
    if (auto* c = _car.Get()) c->StartEngine();
}
void PlayerCarPhysics::KillEngine() {
    if (auto* c = _car.Get()) c->KillEngine();
}
bool PlayerCarPhysics::IsEngineRunning() const { return _car && _car->IsEngineRunning(); }
void PlayerCarPhysics::SetCanControl(bool canControl) {
    // Written straight to the controller and not remembered: a value set before a controller is
    // attached is lost.
    if (auto* c = _car.Get()) c->canControl = canControl;
}
bool PlayerCarPhysics::CanControl() const { return _car && _car->canControl; }
void PlayerCarPhysics::SetHandbrakeHold(bool hold) {
    if (auto* c = _car.Get()) c->handbrakeHold = hold;
}
bool PlayerCarPhysics::HandbrakeHold() const { return _car && _car->handbrakeHold; }
void PlayerCarPhysics::AddNitro(float amount) {
    if (auto* c = _car.Get()) c->AddNitro(amount);
}
// 0 stands for an empty reserve as well as for no controller.
float PlayerCarPhysics::NitroReserve() const { return _car ? _car->NitroReserve() : 0.0f; }
float PlayerCarPhysics::ThrottleInput() const { return _car ? _car->ThrottleInput() : 0.0f; }
float PlayerCarPhysics::BrakeInput() const { return _car ? _car->BrakeInput() : 0.0f; }
// No conversion happens here; the controller's figure is passed on as it is.
float PlayerCarPhysics::SpeedKmh() const { return _car ? _car->Speed() : 0.0f; }
float PlayerCarPhysics::MaxSpeedKmh() const { return _car ? _car->MaxSpeed() : 0.0f; }
float PlayerCarPhysics::EngineRpm() const { return _car ? _car->EngineRpm() : 0.0f; }
float PlayerCarPhysics::MinEngineRpm() const { return _car ? _car->MinEngineRpm() : 0.0f; }
// Without a controller both rpm limits are 0, so a caller must not divide by their difference
// unchecked.
float PlayerCarPhysics::MaxEngineRpm() const { return _car ? _car->MaxEngineRpm() : 0.0f; }
float PlayerCarPhysics::EngineTorque() const { return _car ? _car->EngineTorque() : 0.0f; }

}  // namespace game
