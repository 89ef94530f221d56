#pragma once
// Places the player's chosen car, painted in its colour, into a location and is the one place
// the rest of the game reaches that car through. Lives in the location scene.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "game/car/CarCatalogue.h"
#include "game/car/CarView.h"
#include "game/core/Engine.h"
#include "game/core/Interfaces.h"

namespace game {

class NavigationController;

class CarController : public Component, public IChangeStateGame {
public:
    void Init(std::shared_ptr<const CarsConfig> carsConfig, std::shared_ptr<const ColorConfig> colorConfig);
    // Makes the current car at the spawn point (on the ground below it) and readies it.
    CarView* SpawnCar(Transform& spawnTransform, TypeModeEnum typeMode);
    void StartEngine();
    void OnChangeStateGame(StateGameEnum newState) override;

    CarView* CurrentCarView() const { return _currentCarView.Get(); }
    ICarPhysics* CurrentCarPhysics() const;
    Transform* CurrentCarTransform() const;
    Component* CurrentCarProgressTracker() const;
    Component* CurrentPlayerStatistics() const;
    const std::vector<Ref<Component>>& Racers() const { return _racers; }

    void OnDestroy() override;

    // The distance from a point straight down to the spawn ground within maxDistance, if any.
    std::function<std::optional<float>(const glm::vec3& from, float maxDistance)> groundProbe;
    // Points the chase camera at the new car.
    std::function<void(Transform& car)> followCar;
    // Tells the race screen to read its speed from the new car.
    std::function<void(CarView& car)> onCarSpawned;
    // The road graph a car that has tipped over or got stuck is put back onto.
    Ref<NavigationController> navigation;

private:
    std::shared_ptr<const CarsConfig> _carsConfig;
    std::shared_ptr<const ColorConfig> _colorConfig;
    Ref<CarView> _currentCarView;
    std::vector<Ref<Component>> _racers;
    bool _listening = false;
};

}  // namespace game
