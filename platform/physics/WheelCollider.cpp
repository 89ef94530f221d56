/*
 * Evaluates the tyre friction curve and holds one wheel's settings, clamping those that must stay
 * within a range. The results it reports, such as spin, ground hit and pose, are plain stored
 * state that nothing here computes.
 */
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace physics {

float FrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    float value = AsymptoteValue;
    if (s <= ExtremumSlip) {
        // With the default curve a slip of 0.2 gives 1.0 * 0.2 / 0.4 = 0.5. The test keeps a zero
        // ExtremumSlip from dividing 0 by 0.
        value = ExtremumSlip > 0.0f ? ExtremumValue * s / ExtremumSlip : ExtremumValue;
    } else if (s < AsymptoteSlip) {
        // A smooth fall from the peak to the asymptote.
        const float t = (s - ExtremumSlip) / (AsymptoteSlip - ExtremumSlip);
        // Smoothstep ends with zero slope, so the curve meets the flat asymptote without a kink.
        // By default, slip 0.6 gives t = 0.5 and a value of 0.75.
        const float smooth = t * t * (3.0f - 2.0f * t);
        value = ExtremumValue + (AsymptoteValue - ExtremumValue) * smooth;
    }
    return std::max(value, 0.0f) * std::max(Stiffness, 0.0f);
}

WheelCollider::WheelCollider(BodyId body, glm::vec3 center) : _body(body), _center(center) {}

void WheelCollider::SetRadius(float radius) { _radius = std::max(radius, 0.01f); }
void WheelCollider::SetMass(float mass) { _mass = std::max(mass, 0.01f); }
void WheelCollider::SetSuspensionDistance(float distance) { _suspensionDistance = std::max(distance, 0.0f); }

void WheelCollider::SetSpring(const SuspensionSpring& spring) {
    _spring.Spring = std::max(spring.Spring, 0.0f);
    _spring.Damper = std::max(spring.Damper, 0.0f);
    _spring.TargetPosition = std::clamp(spring.TargetPosition, 0.0f, 1.0f);
}

void WheelCollider::SetBrakeTorque(float torque) { _brakeTorque = std::max(torque, 0.0f); }

float WheelCollider::Rpm() const { return _spin * 60.0f / 6.28318530718f; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!_grounded) return false;
    hit = _hit;
    return true;
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
    position = _posePosition;
    rotation = _poseRotation;
}

}  // namespace physics
