/*
 * Turns a CarSpec into a complete car under one root object: physics body and boxes, driver
 * component, wheel colliders and visible meshes. Boxes, wheels and meshes are all placed from a
 * single CarShape and the model built from it, so they agree with one another. The driver
 * component is handed its wheels and configured only at the end, when the parts it works on exist.
 * The returned CarRig holds plain pointers to what was created.
 */
#include "platform/vehicle/CarRig.h"

#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelColliderComponent.h"
#include "platform/render/RenderSystem.h"
#include "platform/vehicle/AICarController.h"
#include "platform/vehicle/PlayerCarController.h"

namespace vehicle {
namespace {

// Same order as kFrontLeft to kRearRight; the index also picks the model's wheel centre and the
// slot in CarRig.
constexpr std::array<const char*, 4> kWheelNames = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};

engine::GameObject* Child(engine::GameObject& parent, const std::string& name, const CarRigOptions& options) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.GetTransform());
    go->SetTag(options.tag);
    go->SetLayer(options.layer);
    return go;
}

// Without a current RenderSystem the renderer is still added and coloured but gets no mesh, so a
// car can be built with no rendering running.
render::MeshRenderer* AddRenderer(engine::GameObject& go, const std::string& meshName,
                                  const std::function<render::MeshData()>& build, const glm::vec4& color) {
    auto* renderer = go.AddComponent<render::MeshRenderer>();
    if (render::RenderSystem* rs = render::RenderSystem::Current()) renderer->mesh = rs->Mesh(meshName, build);
    renderer->material.SetColor(color);
    return renderer;
}

// Callers append " wheel", " body" or " trim", which keeps the three meshes of one shape apart.
std::string MeshKey(const render::CarShape& s) {
    // Cars of the same measurements share their meshes.
    return "car " + std::to_string(s.length) + " " + std::to_string(s.width) + " " + std::to_string(s.height) + " " +
           std::to_string(s.wheelbase) + " " + std::to_string(s.wheelRadius) + " " + std::to_string(s.roofLength) +
           " " + std::to_string(s.cabinOffset);
}

}  // namespace

// Copies just the measurements a CarSpec has; belt height, roof and window proportions keep the
// CarShape defaults.
render::CarShape ShapeOf(const CarSpec& spec) {
    render::CarShape shape;
    shape.length = spec.length;
    shape.width = spec.width;
    shape.height = spec.height;
    shape.groundClearance = spec.groundClearance;
    shape.wheelRadius = spec.wheelRadius;
    shape.wheelWidth = spec.wheelWidth;
    shape.wheelbase = spec.wheelbase;
    return shape;
}

CarRig BuildCar(engine::GameObject& root, const CarSpec& spec, const CarRigOptions& options) {
    CarRig rig;
    rig.root = &root;
    root.SetTag(options.tag);
    root.SetLayer(options.layer);
    // A shape given in the options replaces the spec's measurements for the collision boxes and
    // wheel positions too, not just for the look.
    const render::CarShape shape = options.shape.value_or(ShapeOf(spec));
    const render::CarModelData model = render::BuildCarModel(shape);

    rig.body = root.AddComponent<physics::Rigidbody>();
    rig.body->friction = 0.3f;  // scrapes along walls instead of sticking to them
    auto* chassis = root.AddComponent<physics::BoxCollider>();
    // The box reaches from the ground clearance up to the belt line: clearance 0.2 and belt 0.9
    // give a height of 0.7 centred at 0.55. The minimum keeps the box from becoming flat or
    // inverted.
    const float lower = std::max(shape.beltHeight - shape.groundClearance, 0.2f);
    chassis->SetSize({0.96f * shape.width, lower, 0.98f * shape.length});
    chassis->SetCenter({0.0f, shape.groundClearance + 0.5f * lower, 0.0f});
    engine::GameObject* cabin = Child(root, "Cabin", options);
    auto* cabinBox = cabin->AddComponent<physics::BoxCollider>();
    const float cabinHeight = std::max(shape.height - shape.beltHeight, 0.1f);
    cabinBox->SetSize({shape.roofWidthRatio * shape.width, cabinHeight,
                       shape.roofLength + 0.5f * (shape.windshieldRun + shape.rearWindowRun)});
    cabinBox->SetCenter({0.0f, shape.beltHeight + 0.5f * cabinHeight, shape.cabinOffset});

    switch (options.driver) {
        case CarDriver::Player: rig.car = root.AddComponent<PlayerCarController>(); break;
        case CarDriver::AI: rig.car = root.AddComponent<AICarController>(); break;
        case CarDriver::None: rig.car = root.AddComponent<CarPhysics>(); break;
    }

    // Wheel colliders sit at the model's wheel centres; with the springs at half travel the
    // tyres touch the ground under the car's origin.
    const std::string key = MeshKey(shape);
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* holder = Child(root, kWheelNames[i], options);
        const glm::vec3 c = model.wheelCenters[i];
        // A travel of 0.2 puts the collider's holder 0.1 above the wheel centre, while the visible
        // wheel starts at the centre itself.
        holder->GetTransform().SetLocalPosition({c.x, c.y + 0.5f * spec.suspensionTravel, c.z});
        rig.wheels[i] = holder->AddComponent<physics::WheelColliderComponent>();
        engine::GameObject* visual = Child(root, std::string(kWheelNames[i]) + " Mesh", options);
        visual->GetTransform().SetLocalPosition(c);
        // The builder refers to the local model, so it may only be called before BuildCar returns.
        AddRenderer(*visual, key + " wheel", [&] { return model.wheel; }, glm::vec4(1.0f));
        rig.wheelVisuals[i] = visual;
    }

    engine::GameObject* body = Child(root, "Model", options);
    rig.paint = AddRenderer(*body, key + " body", [&] { return model.body; }, options.paint);
    engine::GameObject* trim = Child(*body, "Trim", options);
    rig.trim = AddRenderer(*trim, key + " trim", [&] { return model.trim; }, glm::vec4(1.0f));

    // Wheels go in before Configure, which applies the spec to them; otherwise it would have to
    // search for colliders below the root.
    rig.car->SetWheels(rig.wheels);
    rig.car->SetWheelVisuals(rig.wheelVisuals);
    rig.car->Configure(spec);
    return rig;
}

CarRig BuildCar(const std::string& name, const CarSpec& spec, const CarRigOptions& options,
                engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    return BuildCar(*root, spec, options);
}

}  // namespace vehicle
