// The garage camera's modes, driven by the pointer and keys as the event system sees them.
#include <gtest/gtest.h>

#include <cmath>

#include "game/car/CameraGarageManager.h"
#include "platform/engine/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "tests/support/GameFixture.h"

using namespace game;
using Cam = CameraGarageManager::CamType;

namespace {

// Sets up a camera under a parent, a target away from the origin and a panel over part of the
// window. The parent lets a test see the camera detach, and the offset target shows that positions
// are taken relative to it.
class CameraGarageManagerTest : public testing_support::GameFixture {
protected:
    CameraGarageManagerTest() {
        LoadEmptyScene();
        target = GameObject::Create("Target");
        target->GetTransform().SetPosition({2.0f, 0.5f, -1.0f});
        GameObject* holder = GameObject::Create("Holder");
        GameObject* cam = GameObject::Create("Camera", &holder->GetTransform());
        camera = cam->AddComponent<CameraGarageManager>();
        camera->Target = target;
        // The flag is read each time the camera asks, so a test can grant or withdraw the keys
        // while frames are running.
        camera->keyOrbitAllowed = [this] { return keysAllowed; };
        // An interface element over the left half of the 1280 x 720 window.
        ui::Canvas* canvas = ui::CreateCanvas("Canvas");
        ui::Image* panel = ui::CreateImage(canvas->GetTransform(), "Panel");
        panel->GetRectTransform().SetAnchors({0.0f, 0.0f}, {0.5f, 1.0f});
        panel->GetRectTransform().SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
        // The pointer starts right of x = 640, where the panel ends, so a press here reaches the
        // 3D view.
        In().SetPointerPosition({900, 360});
    }
    engine::InputState& In() { return Eng().GetInput(); }
    // The frame is part of the move: the camera sees a new pointer position only when a frame
    // runs.
    void MoveTo(glm::vec2 p) {
        In().SetPointerPosition(p);
        Frames(1);
    }
    float Distance() const {
        return glm::length(camera->GetTransform().Position() - target->GetTransform().Position());
    }

    GameObject* target = nullptr;
    CameraGarageManager* camera = nullptr;
    bool keysAllowed = false;
};

TEST_F(CameraGarageManagerTest, StartViewForASecondThenTheAutomaticOrbit) {
    Frames(2);  // the first frame has no physics step
    EXPECT_EQ(camera->GetCamType(), Cam::StartCam);
    EXPECT_EQ(camera->GetTransform().Parent(), nullptr);  // it leaves its parent
    const glm::quat start = engine::EulerToQuat({5.0f, 0.0f, 0.0f});
    EXPECT_NEAR(glm::dot(camera->GetTransform().Rotation(), start), 1.0f, 1e-5f);
    // The offset is turned by the start rotation, so 6 back and 1 up are measured along the
    // camera's tilted axes, not the world's.
    const glm::vec3 expected = target->GetTransform().Position() + start * glm::vec3(0.0f, 1.0f, -6.0f);
    EXPECT_NEAR(glm::length(camera->GetTransform().Position() - expected), 0.0f, 1e-4f);
    // 59 frames in all, just short of a second at 60 a second; the four after them pass it.
    Frames(57);
    EXPECT_EQ(camera->GetCamType(), Cam::StartCam);
    EXPECT_FALSE(camera->StartPassed());
    Frames(4);
    EXPECT_TRUE(camera->StartPassed());
    EXPECT_EQ(camera->GetCamType(), Cam::AutoCam);
    const float yaw = camera->RotX();
    Frames(10);
    EXPECT_NEAR(camera->RotX() - yaw, 10 * CameraGarageManager::kAutoYawPerStep, 1e-3f);
    EXPECT_FLOAT_EQ(camera->RotY(), CameraGarageManager::kAutoPitch);
    // The length of the offset is sqrt(0 + 1 + 36), about 6.08. Rotation does not change it, so it
    // holds at any yaw.
    EXPECT_NEAR(Distance(), std::sqrt(37.0f), 1e-3f);  // (0, 1, -6) from the target
}

TEST_F(CameraGarageManagerTest, ADragOrbitsKeepsThePitchInRangeAndTheOrbitResumes) {
    Frames(70);
    ASSERT_EQ(camera->GetCamType(), Cam::AutoCam);
    In().SetPointerButton(0, true);
    Frames(1);
    // Under seven pixels the camera holds still: neither the orbit nor the drag moves it.
    const glm::quat held = camera->GetTransform().Rotation();
    const glm::vec3 at = camera->GetTransform().Position();
    // 4 across and 2 down is about 4.5 pixels, below the threshold.
    MoveTo({904, 362});
    Frames(5);
    EXPECT_EQ(camera->GetTransform().Rotation(), held);
    EXPECT_EQ(camera->GetTransform().Position(), at);
    EXPECT_FALSE(camera->IsTap());
    // A real drag: 0.2 degrees a pixel sideways (with this step's orbit); down raises the
    // pitch, up lowers it.
    const float yaw = camera->RotX();
    MoveTo({954, 362});
    EXPECT_TRUE(camera->IsTap());
    // Only the 50 pixels since the last position count, so the 4 moved below the threshold are not
    // added. The mode changes a frame later, which is why this step still carries the automatic
    // yaw.
    EXPECT_NEAR(camera->RotX() - yaw, CameraGarageManager::kAutoYawPerStep + 50 * 0.2f, 1e-3f);
    Frames(1);
    EXPECT_EQ(camera->GetCamType(), Cam::BodyCam);
    MoveTo({954, 412});
    // Now the drag alone drives the camera: 50 pixels add 10 degrees and no orbit step is mixed
    // in.
    EXPECT_NEAR(camera->RotY(), CameraGarageManager::kAutoPitch + 50 * 0.2f, 1e-3f);
    // 300 pixels ask for 60 more degrees, and the next move of 710 pixels up asks for 142 back, so
    // both ends of the pitch range are hit.
    MoveTo({954, 712});
    Frames(1);
    EXPECT_FLOAT_EQ(camera->RotY(), CameraGarageManager::kMaxPitch);
    MoveTo({954, 2});
    Frames(1);
    EXPECT_FLOAT_EQ(camera->RotY(), CameraGarageManager::kMinPitch);
    // Far to the left, past 0: the yaw wraps round to the top of 0..360.
    ASSERT_LT(camera->RotX(), 40.0f);
    // 300 pixels left take off 60 degrees: a yaw of 30 would become -30 and is stored as 330.
    MoveTo({654, 2});
    Frames(1);
    EXPECT_GT(camera->RotX(), 300.0f);
    EXPECT_LE(camera->RotX(), 360.0f);
    EXPECT_TRUE(camera->IsAutoCamActive());

    In().SetPointerButton(0, false);
    Frames(2);
    EXPECT_EQ(camera->GetCamType(), Cam::AutoCam);
    // The pitch is reset as soon as the orbit takes over, while the view itself still eases
    // towards it.
    EXPECT_FLOAT_EQ(camera->RotY(), CameraGarageManager::kAutoPitch);
    Frames(120);
    // The smoothed distance has settled at the nearest one.
    EXPECT_NEAR(camera->UsedDistance(), 6.0f, 1e-3f);
    const glm::quat wanted = engine::EulerToQuat({camera->RotY(), camera->RotX(), 0.0f});
    // The absolute value is needed because q and -q are the same rotation. 0.999 allows about 5
    // degrees of lag behind the moving yaw.
    EXPECT_GT(std::fabs(glm::dot(camera->GetTransform().Rotation(), wanted)), 0.999f);
}

TEST_F(CameraGarageManagerTest, APressOnTheInterfaceNeverDrags) {
    Frames(70);
    In().SetPointerPosition({300, 360});
    Frames(1);
    In().SetPointerButton(0, true);
    Frames(1);
    // The pointer runs from x = 320 to 860 and leaves the panel at 640. Where the press began
    // decides, not where the pointer is now.
    for (int i = 0; i < 10; ++i) MoveTo({320.0f + 60.0f * static_cast<float>(i), 380});  // well out over the 3D
    EXPECT_FALSE(camera->IsTap());
    EXPECT_EQ(camera->GetCamType(), Cam::AutoCam);
    EXPECT_FLOAT_EQ(camera->RotY(), CameraGarageManager::kAutoPitch);
    In().SetPointerButton(0, false);
    Frames(1);
}

TEST_F(CameraGarageManagerTest, KeysAndTheRightStickOrbitOnlyWhileTheCarScreenHasTheFocus) {
    Frames(70);
    In().SetKey(engine::Key::D, true);
    float yaw = camera->RotX();
    Frames(30);
    EXPECT_NEAR(camera->RotX() - yaw, 30 * CameraGarageManager::kAutoYawPerStep, 1e-3f);  // just the orbit
    keysAllowed = true;
    yaw = camera->RotX();
    Frames(30);
    // One automatic step is still taken before the mode changes; after that the key turns the
    // camera for 30 frames, half a second, at its own speed.
    EXPECT_NEAR(camera->RotX() - yaw, CameraGarageManager::kAutoYawPerStep + camera->keyOrbitSpeed * 0.5f, 1e-2f);
    EXPECT_EQ(camera->GetCamType(), Cam::BodyCam);
    In().SetKey(engine::Key::D, false);
    In().SetGamepadConnected(true);
    In().SetGamepadAxis(engine::GamepadAxis::RightY, -1.0f);  // pushed up
    Frames(20);
    // Pushing the stick up raises the pitch, the opposite sense to dragging the pointer up.
    EXPECT_GT(camera->RotY(), CameraGarageManager::kAutoPitch + 10.0f);
    In().SetGamepadAxis(engine::GamepadAxis::RightY, 0.0f);
    Frames(2);
    EXPECT_EQ(camera->GetCamType(), Cam::AutoCam);
}

TEST_F(CameraGarageManagerTest, DisablingResetsToTheStartViewAndEnablingCirclesTheSameTarget) {
    Frames(70);
    camera->GetGameObject().SetActive(false);
    // The reset happens inside SetActive, so it is checked without running a frame.
    EXPECT_EQ(camera->GetCamType(), Cam::StartCam);
    EXPECT_FALSE(camera->StartPassed());
    EXPECT_FLOAT_EQ(camera->RotX(), 0.0f);
    // The pitch set on disabling is 10 degrees, not the 5 of the running start view.
    EXPECT_NEAR(glm::dot(camera->GetTransform().Rotation(), engine::EulerToQuat({10.0f, 0.0f, 0.0f})), 1.0f, 1e-5f);
    camera->GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(camera->Target.Get(), target);
    EXPECT_NEAR(Distance(), std::sqrt(37.0f), 1e-3f);
    // The start view lasts its full second again after enabling, counted afresh.
    Frames(61);
    EXPECT_TRUE(camera->StartPassed());
}

}  // namespace
