/*
 * Turns each configured car that has main parameters into a template for AI-driven traffic, and
 * stops leftover motion when a pooled car changes state. A template holds only a recipe: the car
 * is assembled when its lambda runs on a root object, which also receives the TrafficPoolObject
 * whose hooks do the stopping.
 */
#include "game/city/TrafficCars.h"

#include "game/car/CarFactory.h"
#include "game/car/CarView.h"
#include "game/city/CityLayers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSystem.h"
#include "platform/vehicle/AICarController.h"
#include "platform/vehicle/CarRig.h"

namespace game {

void TrafficPoolObject::Deactivate() {
    if (auto* body = GetComponent<physics::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

// Cleared again here, so speed gained since Deactivate doesn't carry into the next use.
void TrafficPoolObject::Activate(const engine::TemplatePtr&) {
    if (auto* body = GetComponent<physics::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

std::vector<engine::TemplatePtr> MakeTrafficTemplates(const CarsConfig& cars, int layer) {
    std::vector<engine::TemplatePtr> out;
    for (const auto& info : cars.InformationCars()) {
        const auto& car = info.CarMainParameters();
        // Skipped entries leave no gap, so an index into the result may not match the config list.
        if (!car) continue;
        vehicle::CarSpec spec = SpecOf(*car);
        // Town traffic: calmer than the player's version of the same car.
        spec.topSpeedKmh = std::min(spec.topSpeedKmh, 120.0f);
        const std::string name = "Traffic" + std::string(EnumName(car->TypeCar()));
        // Captured by value: the lambda outlives this loop pass, and references to spec or layer
        // would dangle.
        out.push_back(std::make_shared<engine::Template>(name, [spec, layer](GameObject& root) {
            vehicle::CarRigOptions options;
            options.driver = vehicle::CarDriver::AI;
            options.tag = kBotTag;
            options.layer = layer;
            const vehicle::CarRig rig = vehicle::BuildCar(root, spec, options);
            // With any other controller the cast gives null, and speed and mask stay as BuildCar
            // left them.
            if (auto* ai = dynamic_cast<vehicle::AICarController*>(rig.car)) {
                ai->targetSpeedKmh = 40.0f;
                // What can stand in the way: the road itself never does, and leaving it out
                // spares every look a walk through the ground's triangles.
                ai->obstacleMask = physics::kAllLayers & ~CityLayers::GroundMask;
            }
            auto* model = root.AddComponent<ModelCar>();
            if (rig.paint) model->_colorMeshList.emplace_back(rig.paint);
            root.AddComponent<TrafficPoolObject>();
        }));
    }
    return out;
}

}  // namespace game
