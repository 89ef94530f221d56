#pragma once
// A low-poly car from a handful of measurements. The car stands on y = 0, centred on X,
// nose towards +Z. The body takes the paint colour; the trim (glass, lights, bumpers) keeps
// its own vertex colours; the four wheels share one wheel mesh.

#include <array>

#include <glm/vec3.hpp>

#include "platform/render/MeshData.h"

namespace render {

struct CarShape {
    float length = 4.2f;
    float width = 1.8f;
    float height = 1.42f;           // roof above the ground
    float groundClearance = 0.2f;   // underside of the body
    float beltHeight = 0.9f;        // where the windows start
    float noseHeight = 0.72f;       // top of the nose
    float tailHeight = 0.86f;       // top of the tail
    float roofLength = 1.25f;
    float cabinOffset = -0.2f;      // roof centre behind (negative) or ahead of the car centre
    float windshieldRun = 0.8f;     // how far the windshield leans forward, along the length
    float rearWindowRun = 0.55f;
    float roofWidthRatio = 0.8f;    // roof width against the body width
    float shoulder = 0.09f;         // cut on the body's upper side edges
    float wheelRadius = 0.34f;
    float wheelWidth = 0.24f;
    float wheelbase = 2.6f;
    float archGap = 0.05f;          // space between tyre and wheel arch
    int archSegments = 7;
    int wheelSegments = 14;
};

struct CarModelData {
    MeshData body;
    MeshData trim;
    MeshData wheel;                       // centred on its axle, turning about X
    std::array<glm::vec3, 4> wheelCenters;  // front left, front right, rear left, rear right
};

CarModelData BuildCarModel(const CarShape& shape);

// The open ends of the two tail pipes under the rear bumper (left, then right), where the
// exhaust leaves the car; the model draws the pipes there.
std::array<glm::vec3, 2> ExhaustPoints(const CarShape& shape);

}  // namespace render
