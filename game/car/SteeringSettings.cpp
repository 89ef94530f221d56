/*
 * Passes the two steering switches straight to the vehicle package's shared input object and keeps
 * no copy; setting one leaves the other as it was.
 */
#include "game/car/SteeringSettings.h"

#include "platform/vehicle/SteeringInput.h"

namespace game {

void SteeringSettings::SetAccelerometer(bool on) { vehicle::SteeringInput::Get().useAccelerometer = on; }
void SteeringSettings::SetSteeringWheel(bool on) { vehicle::SteeringInput::Get().useSteeringWheel = on; }
bool SteeringSettings::Accelerometer() { return vehicle::SteeringInput::Get().useAccelerometer; }
bool SteeringSettings::SteeringWheel() { return vehicle::SteeringInput::Get().useSteeringWheel; }

}  // namespace game
