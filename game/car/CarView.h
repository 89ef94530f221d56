#pragma once
// The root of a car template: the paintable body, the car controller of the vehicle package,
// fuel and nitro, the map icon and the dashboard needles.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "game/car/FuelNosSystems.h"
#include "game/car/ICarPhysics.h"
#include "game/core/Engine.h"

namespace render {
class MeshRenderer;
}

namespace game {

// The car body: every renderer listed takes the paint colour.
class ModelCar : public Component {
public:
    // Sets "_Color" on each listed renderer's own material.
    void SetColor(const glm::vec4& color);
    std::vector<Ref<render::MeshRenderer>> _colorMeshList;
    Ref<GameObject> _modelTransform;
    Transform* ModelTransform() const { return _modelTransform ? &_modelTransform->GetTransform() : nullptr; }
};

class CarView : public Component {
public:
    ModelCar* GetModelCar() const { return _modelCar.Get(); }
    ICarPhysics* CarPhysics() const { return _carPhysics; }
    Transform* IconMapTransform() const { return _iconMapTransform ? &_iconMapTransform->GetTransform() : nullptr; }
    FuelCarSystem* GetFuelCarSystem() const { return _fuelCarSystem.Get(); }
    NosCarSystem* GetNosCarSystem() const { return _nosCarSystem.Get(); }
    Component* GetProgressTracker() const { return _progressTracker.Get(); }
    Component* GetStatistics() const { return _statistics.Get(); }
    void EnableIcon();

    void Update() override;

    // Set by whoever builds the car.
    Ref<ModelCar> _modelCar;
    ICarPhysics* _carPhysics = nullptr;  // lives on this object (a component of the vehicle package)
    Ref<FuelCarSystem> _fuelCarSystem;
    Ref<NosCarSystem> _nosCarSystem;
    Ref<Component> _progressTracker;
    Ref<Component> _statistics;
    Ref<GameObject> _iconMapTransform;
    Ref<GameObject> speedArrow;
    Ref<GameObject> rpmArrow;
    float RPMNeedleRotation = 0.0f;
    float KMHNeedleRotation = 0.0f;
    float maxAngle = 270.0f;
    float timeAnima = 0.1f;

    // The needle fraction for an engine speed: linear up to just above idle, then f^0.2.
    static float RpmFraction(float rpm, float minRpm, float maxRpm);
};

}  // namespace game
