/*
 * Keeps one shared set of steering values, created on first use, and converts the scheme index to
 * and from two flags.
 */
#include "platform/vehicle/SteeringInput.h"

namespace vehicle {

SteeringInput& SteeringInput::Get() {
    static SteeringInput settings;
    return settings;
}

int SteeringInput::Scheme() const {
    // The wheel wins if both flags are set.
    if (useSteeringWheel) return 2;
    return useAccelerometer ? 1 : 0;
}

void SteeringInput::SetScheme(int index) {
    if (index < 0 || index > 2) return;
    useSteeringWheel = index == 2;
    useAccelerometer = index == 1;
}

void SteeringInput::ReleaseAll() {
    steer = 0.0f;
    throttle = 0.0f;
    brake = 0.0f;
    handbrake = false;
    nitro = false;
}

}  // namespace vehicle
