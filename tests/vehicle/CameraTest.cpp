/*
 * Checks the chase camera against a spawned car in a simulated driving scene. Each test adds a
 * camera object, runs the scene for a second so the camera can settle, and then compares where it
 * is with what the view asks for. View and following checks use the car's own frame, so they do
 * not depend on its heading; the wall test uses world coordinates because the obstacle is fixed
 * there.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSystem.h"
#include "platform/vehicle/ChaseCamera.h"
#include "tests/vehicle/DrivingScene.h"

using namespace vehicle;
using namespace vehicle_test;

namespace {

class Camera : public DrivingScene {
protected:
    ChaseCamera* AddCamera(const CarRig& car) {
        engine::GameObject* go = engine::GameObject::Create("Camera");
        go->AddComponent<render::CameraComponent>();
        auto* camera = go->AddComponent<ChaseCamera>();
        camera->SetTarget(&car.root->GetTransform());
        return camera;
    }
    // In this frame z runs forward along the car, so a camera 6 units straight behind gives z =
    // -6.
    static glm::vec3 InCarFrame(const CarRig& car, const ChaseCamera& camera) {
        return car.root->GetTransform().InverseTransformPoint(camera.GetTransform().Position());
    }
};

TEST_F(Camera, ViewsSitBehindOrOnTheCarAndLookAlongIt) {
    const CarRig car = Spawn(CarSpec{}, {0.0f, 0.1f, 0.0f}, CarDriver::Player, 90.0f);
    ChaseCamera* camera = AddCamera(car);
    Seconds(1.0f);

    const glm::vec3 chase = InCarFrame(car, *camera);
    EXPECT_NEAR(chase.z, -camera->distance, 0.2f);
    EXPECT_NEAR(chase.y, camera->height, 0.2f);
    EXPECT_NEAR(chase.x, 0.0f, 0.05f);
    EXPECT_GT(glm::dot(camera->GetTransform().Forward(), car.root->GetTransform().Forward()), 0.9f);

    camera->SwitchView();
    // A single frame must be enough to reach the new view, so a switch has to jump there rather
    // than glide.
    Frames(1);
    EXPECT_EQ(camera->View(), ChaseView::Far);
    EXPECT_NEAR(InCarFrame(car, *camera).z, -camera->farDistance, 0.2f);

    camera->SwitchView();
    Frames(1);
    EXPECT_EQ(camera->View(), ChaseView::Bonnet);
    const glm::vec3 bonnet = InCarFrame(car, *camera);
    EXPECT_GT(bonnet.z, 0.0f);
    EXPECT_LT(bonnet.z, 0.5f * CarSpec{}.length);
    // 0.999 allows about 2.6 degrees between the two directions, against about 26 degrees for the
    // 0.9 of the chase view.
    EXPECT_GT(glm::dot(camera->GetTransform().Forward(), car.root->GetTransform().Forward()), 0.999f);

    // The third switch wraps round to the first view, and View() must report it without a frame
    // being run.
    camera->SwitchView();
    EXPECT_EQ(camera->View(), ChaseView::Chase);
}

TEST_F(Camera, KeepsOutOfAWallBehindTheCarAndAboveTheGround) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    // Centred at z = -4 and 1 deep, the wall has its near face at -4 + 0.5 = -3.5.
    wall->GetTransform().SetPosition({0.0f, 5.0f, -4.0f});
    wall->AddComponent<physics::BoxCollider>()->SetSize({20.0f, 10.0f, 1.0f});
    const CarRig car = Spawn(CarSpec{}, {0.0f, 0.1f, 0.0f});
    ChaseCamera* camera = AddCamera(car);
    camera->height = -1.0f;  // asks to be under the street
    Seconds(1.0f);

    const glm::vec3 p = camera->GetTransform().Position();
    EXPECT_GT(p.z, -3.5f);  // the wall's face
    EXPECT_LT(p.z, 0.0f);
    EXPECT_GE(p.y, camera->clearance - 1e-3f);
}

TEST_F(Camera, FollowsAMovingCarAndWidensTheViewWithSpeed) {
    const CarRig car = Spawn(CarSpec{}, {0.0f, 0.1f, 0.0f});
    ChaseCamera* camera = AddCamera(car);
    Seconds(1.0f);
    // Taken after a second without throttle, this is the baseline for the widening checked at the
    // end.
    const float still = camera->GetComponent<render::CameraComponent>()->camera.fieldOfView;
    Keys().SetKey(engine::Key::Up, true);
    Seconds(6.0f);
    const glm::vec3 behind = InCarFrame(car, *camera);
    EXPECT_LT(behind.z, -0.5f * camera->distance);  // lagging a little, still behind
    EXPECT_GT(behind.z, -2.0f * camera->distance);
    EXPECT_GT(camera->GetComponent<render::CameraComponent>()->camera.fieldOfView, still + 2.0f);
}

}  // namespace
