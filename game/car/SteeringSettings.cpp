#include "game/car/SteeringSettings.h"

namespace game {
namespace {
bool g_accelerometer = false;
bool g_wheel = false;
}  // namespace

void SteeringSettings::SetAccelerometer(bool on) { g_accelerometer = on; }
void SteeringSettings::SetSteeringWheel(bool on) { g_wheel = on; }
bool SteeringSettings::Accelerometer() { return g_accelerometer; }
bool SteeringSettings::SteeringWheel() { return g_wheel; }

}  // namespace game
