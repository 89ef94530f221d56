#pragma once
// Small scenes shared by the physics tests.

#include <array>
#include <functional>

#include "platform/physics/PhysicsWorld.h"

namespace physics_test {

constexpr float kDt = 1.0f / 60.0f;

inline void Simulate(physics::PhysicsWorld& world, float seconds, const std::function<void()>& afterStep = {}) {
    const int steps = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < steps; ++i) {
        world.Step(kDt);
        if (afterStep) afterStep();
    }
}

// A static slab whose top face is the plane y = 0, tilted by `rotation` about the origin.
inline physics::BodyId AddGround(physics::PhysicsWorld& world,
                                 glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), int layer = 0) {
    physics::BodyDesc desc;
    desc.Type = physics::BodyType::Static;
    desc.Rotation = rotation;
    desc.Layer = layer;
    desc.Friction = 1.0f;
    physics::ColliderDesc slab = physics::ColliderDesc::Box({200.0f, 0.5f, 200.0f});
    slab.LocalPosition = {0.0f, -0.5f, 0.0f};
    slab.Tag = "street";
    desc.Colliders.push_back(slab);
    return world.CreateBody(desc);
}

inline physics::BodyDesc DynamicBox(glm::vec3 position, glm::vec3 halfExtents = glm::vec3(0.5f), float mass = 1.0f) {
    physics::BodyDesc desc;
    desc.Type = physics::BodyType::Dynamic;
    desc.Position = position;
    desc.Mass = mass;
    desc.Colliders.push_back(physics::ColliderDesc::Box(halfExtents));
    return desc;
}

// A 1000 kg car: chassis box, wheels at the corners, rear-wheel drive.
struct TestCar {
    physics::BodyId Body;
    std::array<physics::WheelId, 4> Wheels;  // front left, front right, rear left, rear right
};

constexpr float kWheelRadius = 0.35f;
constexpr float kSuspension = 0.2f;
constexpr float kWheelTop = -0.2f;  // local height of the wheel centres at full compression
// The origin's height above flat ground with the springs at their 0.5 target position.
constexpr float kRideHeight = -kWheelTop + kSuspension * 0.5f + kWheelRadius;

inline TestCar AddCar(physics::PhysicsWorld& world, glm::vec3 position,
                      glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    physics::BodyDesc desc;
    desc.Type = physics::BodyType::Dynamic;
    desc.Position = position;
    desc.Rotation = rotation;
    desc.Mass = 1000.0f;
    desc.CenterOfMass = glm::vec3(0.0f, -0.2f, 0.0f);
    physics::ColliderDesc chassis = physics::ColliderDesc::Box({0.9f, 0.3f, 2.0f});
    chassis.Tag = "Player";
    desc.Colliders.push_back(chassis);
    TestCar car;
    car.Body = world.CreateBody(desc);
    const std::array<glm::vec3, 4> corners = {glm::vec3(-0.8f, kWheelTop, 1.3f), glm::vec3(0.8f, kWheelTop, 1.3f),
                                              glm::vec3(-0.8f, kWheelTop, -1.3f), glm::vec3(0.8f, kWheelTop, -1.3f)};
    for (int i = 0; i < 4; ++i) {
        car.Wheels[i] = world.CreateWheel(car.Body, corners[i]);
        physics::WheelCollider& w = *world.GetWheel(car.Wheels[i]);
        w.SetRadius(kWheelRadius);
        w.SetSuspensionDistance(kSuspension);
        w.SetMass(20.0f);
        w.SetSpring({35000.0f, 4500.0f, 0.5f});
    }
    return car;
}

inline void SetTorques(physics::PhysicsWorld& world, const TestCar& car, float rearMotor, float brake) {
    for (int i = 0; i < 4; ++i) {
        physics::WheelCollider& w = *world.GetWheel(car.Wheels[i]);
        w.SetMotorTorque(i >= 2 ? rearMotor : 0.0f);
        w.SetBrakeTorque(brake);
    }
}

inline void SetSteer(physics::PhysicsWorld& world, const TestCar& car, float degrees) {
    world.GetWheel(car.Wheels[0])->SetSteerAngle(degrees);
    world.GetWheel(car.Wheels[1])->SetSteerAngle(degrees);
}

}  // namespace physics_test
