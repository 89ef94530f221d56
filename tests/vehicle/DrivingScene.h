#pragma once
// A flat street for car tests: the headless physics scene plus helpers to spawn cars and to
// drive them with scripted input, one fixed step per frame.

#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarPhysics.h"
#include "platform/vehicle/CarRig.h"
#include "platform/vehicle/SteeringInput.h"
#include "tests/physics/PhysicsScene.h"

namespace vehicle_test {

constexpr float kStep = 1.0f / 60.0f;

class DrivingScene : public physics_test::PhysicsScene {
protected:
    DrivingScene() {
        AddGround(2000.0f);
        vehicle::SteeringInput::Get() = vehicle::SteeringInput{};
    }
    ~DrivingScene() override { vehicle::SteeringInput::Get() = vehicle::SteeringInput{}; }

    engine::InputState& Keys() { return Eng().GetInput(); }

    vehicle::CarRig Spawn(const vehicle::CarSpec& spec, glm::vec3 position,
                          vehicle::CarDriver driver = vehicle::CarDriver::Player, float headingDegrees = 0.0f) {
        vehicle::CarRigOptions options;
        options.driver = driver;
        options.tag = driver == vehicle::CarDriver::Player ? "Player" : "Bot";
        vehicle::CarRig rig = vehicle::BuildCar(spec.name, spec, options);
        rig.root->GetTransform().SetPositionAndRotation(
            position, glm::angleAxis(glm::radians(headingDegrees), glm::vec3(0.0f, 1.0f, 0.0f)));
        return rig;
    }

    // Runs frames until `done` holds or the time is up; returns the seconds run.
    float RunUntil(const std::function<bool()>& done, float maxSeconds, const std::function<void()>& everyFrame = {}) {
        float t = 0.0f;
        while (t < maxSeconds && !done()) {
            if (everyFrame) everyFrame();
            Frames(1);
            t += kStep;
        }
        return t;
    }

    static glm::vec3 Up(const vehicle::CarRig& rig) { return rig.root->GetTransform().Up(); }
};

}  // namespace vehicle_test
