/*
 * Translates catalogue entries into the specs and shapes that the vehicle and render packages
 * expect, and wraps the assembly of a player car in one template per entry. MakeCarTemplates
 * builds no car itself: it stores and registers a template whose callback runs BuildPlayerCar on
 * the root object it is given. BuildPlayerCar lets the vehicle package build the rig, then hangs
 * the game's components on the same root, with CarView as the hub that points to the others.
 */
#include "game/car/CarFactory.h"

#include "game/car/CarEffects.h"
#include "game/car/CarView.h"
#include "game/car/PlayerCarPhysics.h"
#include "game/missions/ProgressTracker.h"
#include "game/missions/Statistics.h"
#include "platform/render/CarModel.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shapes.h"
#include "platform/vehicle/CarRig.h"
#include "platform/vehicle/PlayerCarController.h"

namespace game {

vehicle::CarSpec SpecOf(const CarMainParameters& car) {
    vehicle::CarSpec s;
    // An entry without a name falls back to the name of its type.
    s.name = car.name.empty() ? std::string(EnumName(car.TypeCar())) : car.name;
    s.mass = car.handling.massKg;
    s.topSpeedKmh = car.handling.topSpeedKmh;
    s.powerKw = car.handling.powerKw;
    s.grip = car.handling.grip;
    s.maxSteerAngle = car.handling.maxSteerDeg;
    // The catalogue's brake value is a factor on the spec's own default, not a deceleration: 1.2
    // brakes 20 percent harder than the default. It must be applied once, to a fresh spec.
    s.brakeDeceleration *= car.handling.brake;
    const CarBodyShape& b = car.shape;
    s.length = b.length;
    s.width = b.width;
    s.height = b.height;
    s.wheelbase = b.wheelbase;
    s.wheelRadius = b.wheelRadius;
    s.wheelWidth = b.wheelWidth;
    s.groundClearance = b.groundClearance;
    return s;
}

namespace {

// Every drive starts with a full nitro bottle, so the key does something from the first
// second; the bottles in the city top it up.
constexpr float kStartNitro = 100.0f;

render::CarShape ShapeOf(const CarBodyShape& b) {
    render::CarShape s;
    s.length = b.length;
    s.width = b.width;
    s.height = b.height;
    s.groundClearance = b.groundClearance;
    s.beltHeight = b.beltHeight;
    s.noseHeight = b.noseHeight;
    s.tailHeight = b.tailHeight;
    s.roofLength = b.roofLength;
    s.cabinOffset = b.cabinOffset;
    s.windshieldRun = b.windshieldRun;
    s.rearWindowRun = b.rearWindowRun;
    s.wheelRadius = b.wheelRadius;
    s.wheelWidth = b.wheelWidth;
    s.wheelbase = b.wheelbase;
    return s;
}

void BuildPlayerCar(GameObject& root, const std::shared_ptr<const CarMainParameters>& car, int layer) {
    vehicle::CarRigOptions options;
    options.driver = vehicle::CarDriver::Player;
    options.tag = "Player";
    options.layer = layer;
    options.shape = ShapeOf(car->shape);
    const vehicle::CarRig rig = vehicle::BuildCar(root, SpecOf(*car), options);

    auto* physics = root.AddComponent<PlayerCarPhysics>();
    // The cast yields null when the rig's car is missing or is another kind of controller.
    physics->SetController(dynamic_cast<vehicle::PlayerCarController*>(rig.car));
    auto* model = root.AddComponent<ModelCar>();
    if (rig.paint) model->_colorMeshList.emplace_back(rig.paint);
    auto* view = root.AddComponent<CarView>();
    view->_carPhysics = physics;
    view->_modelCar = model;
    view->_fuelCarSystem = root.AddComponent<FuelCarSystem>();
    view->_nosCarSystem = root.AddComponent<NosCarSystem>();
    view->_progressTracker = root.AddComponent<ProgressTracker>();
    view->_statistics = root.AddComponent<Statistics>();
    auto* effects = root.AddComponent<CarEffects>();
    effects->car = rig.car;
    effects->AddFlames(render::ExhaustPoints(*options.shape));
    if (rig.car) rig.car->AddNitro(kStartNitro);

    // The map icon: an arrow seen only by the map camera, also the point the ground is
    // searched from when the car is placed.
    GameObject* icon = GameObject::Create("IconMap", &root.GetTransform());
    icon->GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    // Without a render system the icon still exists as a bare position, so the view's reference to
    // it is set either way.
    if (render::RenderSystem* rs = render::RenderSystem::Current()) {
        auto* r = icon->AddComponent<render::MeshRenderer>();
        r->mesh = rs->Mesh("map_car_arrow", [] { return render::shapes::Arrow(9.0f, 7.0f, 0.5f); });
        r->material = render::Material::Unlit({1.0f, 0.78f, 0.1f, 1.0f});
        r->layers = render::Layers::Minimap;
    }
    // Hidden until CarView::EnableIcon switches it on.
    icon->SetActive(false);
    view->_iconMapTransform = icon;
}

}  // namespace

void MakeCarTemplates(CarsConfig& cars, int carLayer) {
    for (auto& info : cars._informationCars) {
        std::shared_ptr<CarMainParameters> car = info._carMainParameters;
        if (!car) continue;
        const std::string name = car->_carTemplateName.empty() ? std::string(EnumName(car->TypeCar())) : car->_carTemplateName;
        // The entry owns its template and the template owns the callback, so a shared pointer
        // captured here would close a circle and keep all three alive for good.
        std::weak_ptr<const CarMainParameters> weak = car;
        car->_carTemplate = std::make_shared<engine::Template>(name, [weak, carLayer](GameObject& root) {
            // Once the catalogue entry is gone the lock fails and the root is left as it came.
            if (auto c = weak.lock()) BuildPlayerCar(root, c, carLayer);
        });
        engine::TemplateRegistry::Register(car->_carTemplate);
    }
}

}  // namespace game
