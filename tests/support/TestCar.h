/*
 * Builds car parameters whose template assembles a small player car around the scripted physics.
 * Instantiating the template runs the builder, which adds the components and wires them into the
 * view's fields; FakeOf then leads from the view back to the script, so a test can steer the car
 * it made.
 */
#pragma once
// A car template for tests: a CarView over a scripted car controller, with fuel, nitro, a body
// to paint and a map icon, tagged "Player".

#include <memory>

#include "game/car/CarCatalogue.h"
#include "game/car/CarView.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/FakeCarPhysics.h"

namespace testing_support {

// Being both a component and the physics interface, it can be added to a game object and also be
// assigned to the view.
class FakeCarComponent : public engine::Component, public FakeCarPhysics {};

inline std::shared_ptr<game::CarMainParameters> MakeTestCarParameters(float moneyMultiplier = 1.0f) {
    auto p = std::make_shared<game::CarMainParameters>();
    p->_consumptionFuel = 10.0f;
    p->moneyMultiplier = moneyMultiplier;
    // The builder captures nothing and creates its parts afresh on each run, so cars made from one
    // template do not share components.
    p->_carTemplate = std::make_shared<engine::Template>("TestCar", [](engine::GameObject& root) {
        root.SetTag("Player");
        auto* physics = root.AddComponent<FakeCarComponent>();
        auto* view = root.AddComponent<game::CarView>();
        view->_carPhysics = physics;
        auto* body = engine::GameObject::Create("Body", &root.GetTransform())->AddComponent<render::MeshRenderer>();
        auto* model = root.AddComponent<game::ModelCar>();
        model->_colorMeshList.emplace_back(body);
        view->_modelCar = model;
        view->_fuelCarSystem = root.AddComponent<game::FuelCarSystem>();
        view->_nosCarSystem = root.AddComponent<game::NosCarSystem>();
        engine::GameObject* icon = engine::GameObject::Create("Icon", &root.GetTransform());
        icon->SetActive(false);
        view->_iconMapTransform = icon;
    });
    return p;
}

// Gives null for a null view and for physics of another type, so check the result when the car may
// not come from this template.
inline FakeCarComponent* FakeOf(game::CarView* view) {
    return view ? dynamic_cast<FakeCarComponent*>(view->CarPhysics()) : nullptr;
}

}  // namespace testing_support
