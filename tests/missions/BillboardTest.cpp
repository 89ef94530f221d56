/*
 * Checks which way a billboard faces after RotateToCamera, comparing its forward direction with a
 * table of target positions and angle offsets.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "game/missions/Billboard.h"
#include "tests/support/EngineFixture.h"

namespace missions_test {
namespace {

using namespace game;

class BillboardTest : public testing_support::EngineFixture {
protected:
    BillboardTest() { LoadEmptyScene(); }
};

// The marker turns about the vertical only, towards the target, then by its offset.
TEST_F(BillboardTest, FacesTheTargetAcrossTheGround) {
    struct Row {
        glm::vec3 target;
        float offset;
        glm::vec3 forward;
    };
    // The board is never moved after it is created, so each expected forward is the ground
    // direction from the origin. For {-3, 4, 3} the height 4 drops out and (-3, 3) scales to
    // (-0.7071, 0.7071); an offset of 90 turns +X into -Z.
    for (const Row& row : {Row{{10, 0, 0}, 0, {1, 0, 0}}, Row{{0, 25, -10}, 0, {0, 0, -1}},
                           Row{{10, 0, 0}, 90, {0, 0, -1}}, Row{{-3, 4, 3}, 0, {-0.70710678f, 0, 0.70710678f}}}) {
        GameObject* camera = GameObject::Create("Camera");
        camera->GetTransform().SetPosition(row.target);
        auto* board = GameObject::Create("Banner")->AddComponent<Billboard>();
        board->target = camera;
        board->rotationAngleOffset = row.offset;
        board->RotateToCamera();
        const glm::vec3 f = board->GetTransform().Forward();
        EXPECT_NEAR(f.x, row.forward.x, 1e-4f) << row.target.x << " " << row.offset;
        EXPECT_NEAR(f.y, 0.0f, 1e-4f);
        EXPECT_NEAR(f.z, row.forward.z, 1e-4f) << row.target.x << " " << row.offset;
    }
}

}  // namespace
}  // namespace missions_test
