#pragma once
// What makes one car drive unlike another: a plain record that designers fill per car. The
// drive model derives the engine's torque, the gear ratios and the air drag from it, so that a
// car with these numbers reaches about `topSpeedKmh` on the flat.
//
// Frame: +Z forward, +Y up, +X right; the car's origin is on the ground under its centre.

#include <string>

namespace vehicle {

enum class Drivetrain { FrontWheel, RearWheel, AllWheel };

struct CarSpec {
    std::string name = "Car";

    // Mass and engine.
    float mass = 1250.0f;          // kg
    float topSpeedKmh = 190.0f;    // on the flat without nitro
    float powerKw = 110.0f;        // peak engine power
    float idleRpm = 900.0f;
    float redlineRpm = 6800.0f;
    int gearCount = 5;
    Drivetrain drivetrain = Drivetrain::RearWheel;

    // Tyres, steering and brakes.
    float grip = 1.0f;              // tyre friction coefficient on the street
    float maxSteerAngle = 34.0f;    // degrees at walking pace; less as the speed grows
    float steerSpeed = 4.0f;        // keyboard steering: full lock in 1 / steerSpeed seconds
    float brakeDeceleration = 11.0f;  // m/s^2 the brakes could ask for; the tyres limit it
    float brakeBias = 0.65f;        // share of the braking on the front axle
    float handbrakeTorque = 3000.0f;  // N·m per rear wheel
    float reverseSpeedKmh = 30.0f;

    // Suspension.
    float suspensionTravel = 0.2f;  // m
    float suspensionFrequency = 1.7f;  // Hz of the body on its springs
    float dampingRatio = 0.45f;
    float antiRoll = 0.5f;  // stiffness of the anti-roll bars as a share of the spring rate

    // Dimensions.
    float length = 4.2f;
    float width = 1.8f;
    float height = 1.42f;
    float wheelbase = 2.6f;
    float wheelRadius = 0.34f;
    float wheelWidth = 0.24f;
    float wheelMass = 20.0f;
    float groundClearance = 0.2f;
    float centerOfMassHeight = 0.42f;  // above the ground
    float centerOfMassOffset = 0.05f;  // ahead of the middle of the wheelbase

    // Gentle assists.
    float downforce = 0.25f;  // share of the weight pressed down at top speed
    float tractionControl = 1.0f;  // 0 off .. 1 holds the driven wheels at the edge of grip
    bool antiLockBrakes = true;
    float stability = 0.6f;  // 0 off .. 1: how firmly a slide beyond the steering is caught

    // Nitro.
    float nitroPowerBoost = 0.6f;     // extra engine torque while it burns
    float nitroThrust = 3.0f;         // m/s^2 of extra push while it burns
    float nitroDrainPerSecond = 20.0f;  // reserve units (of 100) per second

    float TopSpeed() const { return topSpeedKmh / 3.6f; }  // m/s
    // Between the left and right wheel centres: the wheels sit just inside the body.
    float Track() const { return width - wheelWidth - 0.06f; }
};

}  // namespace vehicle
