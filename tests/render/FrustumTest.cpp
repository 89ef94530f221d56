/*
 * Checks the geometry that culling rests on: camera matrices are turned into a Frustum, which
 * classifies boxes as inside, outside or crossing an edge. The camera and bounds tests cover the
 * inputs to that step, namely the pixel viewport and the box that encloses a transformed object.
 * Expected values are worked out by hand from angles and distances.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"

namespace {

using render::Bounds;
using render::Containment;

Bounds BoxAt(const glm::vec3& center, float half = 1.0f) { return Bounds{center - glm::vec3(half), center + glm::vec3(half)}; }

struct CullCase {
    const char* name;
    Bounds box;
    Containment expected;
};

TEST(Frustum, PerspectiveCameraLookingAlongZ) {
    render::Camera camera;  // at the origin, looking along +Z, 60 degrees, 0.3 .. 1000
    const render::Frustum frustum(camera.ProjectionMatrix(16.0f / 9.0f) * camera.ViewMatrix());
    // The right edge at depth 20 lies at tan 30 degrees * 20 * 16/9, about 20.5, so a box centred
    // there is cut by it. The box round the camera crosses the near plane at 0.3.
    const CullCase cases[] = {
        {"ahead", BoxAt({0, 0, 20}), Containment::Inside},
        {"behind", BoxAt({0, 0, -20}), Containment::Outside},
        {"far to the right", BoxAt({200, 0, 20}), Containment::Outside},
        {"across the right edge", BoxAt({0.577f * 20 * 16 / 9, 0, 20}), Containment::Intersects},
        {"beyond the far plane", BoxAt({0, 0, 1100}), Containment::Outside},
        {"across the far plane", BoxAt({0, 0, 1000}, 5.0f), Containment::Intersects},
        {"above the view", BoxAt({0, 40, 20}), Containment::Outside},
        {"round the camera", BoxAt({0, 0, 0}, 3.0f), Containment::Intersects},
        {"empty box", render::Bounds::Empty(), Containment::Outside},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frustum.Classify(c.box), c.expected) << c.name;
    }
    EXPECT_TRUE(frustum.Contains({0, 0, 10}));
    EXPECT_FALSE(frustum.Contains({0, 0, -10}));
}

TEST(Frustum, TopDownMapCamera) {
    const render::Camera map = render::Camera::TopDown({100, 0, 50}, 150.0f, 40.0f);
    EXPECT_NEAR(map.Forward().y, -1.0f, 1e-6f);
    EXPECT_NEAR(map.Up().z, 1.0f, 1e-6f) << "north (+Z) is the top of the map";
    const render::Frustum frustum(map.ProjectionMatrix(1.0f) * map.ViewMatrix());
    // The map covers x from 60 to 140 and the camera hangs at 150, so a box starting at x = 144 or
    // lying at height 200 is outside.
    const CullCase cases[] = {
        {"under the camera", BoxAt({100, 0, 50}), Containment::Inside},
        {"inside the square", BoxAt({130, 10, 80}), Containment::Inside},
        {"outside the square", BoxAt({145, 0, 50}), Containment::Outside},
        {"above the camera", BoxAt({100, 200, 50}), Containment::Outside},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frustum.Classify(c.box), c.expected) << c.name;
    }
}

TEST(Camera, ViewportInPixelsFromTheTopLeft) {
    render::Camera camera;
    camera.viewport = render::ViewportRect::FromPixels(1000, 20, 256, 200, 1280, 720);
    EXPECT_EQ(camera.ViewportPixels(1280, 720), (render::PixelRect{1000, 20, 256, 200}));
    camera.viewport = {0.9f, -0.5f, 0.5f, 1.0f};  // hanging off the screen: clamped
    // In pixels the rectangle runs from 90 to 140 across and -50 to 50 down; clamping leaves 10 by
    // 50.
    EXPECT_EQ(camera.ViewportPixels(100, 100), (render::PixelRect{90, 0, 10, 50}));
}

TEST(Bounds, TransformedBoxHoldsTheRotatedBox) {
    const Bounds unit{{-1, -1, -1}, {1, 1, 1}};
    glm::mat4 m(1.0f);
    // 45 degrees about Y, scaled by 2 along X, moved.
    const float c = std::sqrt(0.5f);
    m[0] = glm::vec4(2 * c, 0, -2 * c, 0);
    m[2] = glm::vec4(c, 0, c, 0);
    m[3] = glm::vec4(10, 0, 0, 1);
    const Bounds moved = unit.Transformed(m);
    // The reach along x is the sum of the absolute x parts of the axes, 2c + c = 3c, about 2.12 on
    // each side of 10.
    EXPECT_NEAR(moved.min.x, 10 - 3 * c, 1e-5f);
    EXPECT_NEAR(moved.max.x, 10 + 3 * c, 1e-5f);
    EXPECT_NEAR(moved.max.z, 3 * c, 1e-5f);
    EXPECT_NEAR(moved.max.y, 1.0f, 1e-5f);
}

}  // namespace
