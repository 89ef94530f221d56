#pragma once
// Assembles a drivable car from a CarSpec and the procedural car model: a Rigidbody with a
// chassis box (and a cabin box on a child), four wheel colliders, visible wheels that follow
// them, the painted body and its trim, and the driver component. Templates call the first
// form with the root they are building.

#include <array>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/CarModel.h"
#include "platform/vehicle/CarSpec.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace physics {
class Rigidbody;
class WheelColliderComponent;
}  // namespace physics

namespace render {
class MeshRenderer;
}

namespace vehicle {

class CarPhysics;

enum class CarDriver { Player, AI, None };

struct CarRigOptions {
    CarDriver driver = CarDriver::Player;
    std::string tag = "Player";  // given to every object of the car
    int layer = 0;
    glm::vec4 paint{0.78f, 0.1f, 0.08f, 1.0f};
    std::optional<render::CarShape> shape;  // the body's look; by default from the CarSpec
};

struct CarRig {
    engine::GameObject* root = nullptr;
    CarPhysics* car = nullptr;  // a PlayerCarController, an AICarController or the bare model
    physics::Rigidbody* body = nullptr;
    render::MeshRenderer* paint = nullptr;  // the body: takes the paint colour
    render::MeshRenderer* trim = nullptr;
    std::array<physics::WheelColliderComponent*, 4> wheels{};
    std::array<engine::GameObject*, 4> wheelVisuals{};
};

// The model's measurements taken from the CarSpec.
render::CarShape ShapeOf(const CarSpec& spec);

CarRig BuildCar(engine::GameObject& root, const CarSpec& spec, const CarRigOptions& options = {});
CarRig BuildCar(const std::string& name, const CarSpec& spec, const CarRigOptions& options = {},
                engine::Transform* parent = nullptr);

}  // namespace vehicle
