#pragma once
// The menu's garage: a row of show models that slides so the chosen car stands in front of the
// camera, the choice of car for the next drive, and the figures of each car against the first.
// Choosing a car the player owns makes it the profile's selected car (saved at once) and hands
// its parameters to the game state manager, which the location's car controller then places;
// choosing one still for sale only marks it locked. The menu root calls Init; the car screen
// pages through the row.
//
// The scene builder (the menu backdrop) gives the garage its row: `_carsTransform`,
// `_carsIndentation` and one ModelCarInfo per car, each with a hidden show model and the
// template its visible copies are made from.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/car/CarCatalogue.h"
#include "game/core/Engine.h"
#include "game/core/Types.h"

namespace game {

class ModelCar;
class ShopCarController;
class UpgradeController;

using CarParameters = std::map<CarParameterType, float>;

class GarageController : public Component {
public:
    // Height of a shown model's transform above the floor once its slide has ended.
    static constexpr float kShownModelHeight = 0.1f;

    // One car of the row, in page order.
    struct ModelCarInfo {
        TypeCarEnum _typeCar = TypeCarEnum::Car1;
        Ref<ModelCar> _model;            // placed in the row, kept hidden: the source of copies
        engine::TemplatePtr _template;   // builds a copy of `_model`
        Ref<ModelCar> _curModel;         // the visible copy; none until first shown

        TypeCarEnum TypeCar() const { return _typeCar; }
        ModelCar* CurModel() const { return _curModel.Get(); }
        Transform* CurModelTransform() const;
        // Hides the source and drops the copy; when current, makes a fresh copy under the
        // source's parent, inactive until its slide has ended.
        void SelectCar(bool isCurrent);
    };

    // Stores the catalogue and chooses the profile's selected car. A car of the catalogue
    // without a shop entry or show model, and a selected car the garage cannot show, are
    // reported once by name; the garage then shows its first car without touching the profile.
    void Init(std::shared_ptr<const CarsConfig> carsConfig);
    void ChooseCar(TypeCarEnum typeCar);
    // Chooses the profile's selected car; one the garage cannot show or the profile does not
    // own is reported once and the first car is shown instead, the profile left as it is.
    void ChooseSelectedCar();
    // An owned chosen car becomes the selected one (saved at once) and the current car of the
    // game state manager; otherwise the chosen car is marked locked and nothing else changes.
    void SetCurrentCar();
    // Slides the row to the car (when it is not there already), paints its copy and tells
    // OnChooseCarAction.
    void ShowCar(TypeCarEnum car);

    // The first catalogue entry of the car, or none.
    std::shared_ptr<const CarMainParameters> GetCarMainParameters(TypeCarEnum typeCar) const;
    // Top speed (km/h) and engine torque (N·m, also the power figure) of the vehicle package's
    // car controller set up with the car's tuning; empty for a car the catalogue lacks.
    CarParameters GetCarParameters(TypeCarEnum car) const;
    // The chosen car's figures in percent against the first car.
    CarParameters GetCurrentCarComparativeParameters() const;
    CarParameters GetComparativeParameters(TypeCarEnum car) const;
    static float CalculatePercentage(float a, float b) { return (b - a) / a * 100.0f; }

    TypeCarEnum GetCarByIndex(int currentPage) const;
    // Index of the car's entry in the row, -1 when it has none.
    int GetIndexByCar(TypeCarEnum car) const;
    int CountCars() const { return static_cast<int>(_modelCarInfos.size()); }

    bool IsLockCar() const { return _isLockCar; }
    ModelCar* CurrentModel() const;
    TypeCarEnum CurrentTypeCar() const { return _chooseCar; }
    int CurrentIndex() const { return _currentIndex; }
    const ModelCarInfo* ChosenInfo() const;

    // Logs the message once per garage for the key (a car or colour named in it).
    void ReportOnce(const std::string& key, const std::string& message);

    // Told of every car shown, with whether it is locked.
    std::function<void(TypeCarEnum, bool isLock)> OnChooseCarAction;

    // Designer fields. The shop and paint controllers are the menu root's unless set here.
    Ref<ShopCarController> shopCarController;
    Ref<UpgradeController> upgradeController;
    Ref<GameObject> _carsTransform;
    glm::vec3 _carsIndentation{-7.0f, 0.0f, 0.0f};
    float _speedChange = 0.5f;
    std::vector<ModelCarInfo> _modelCarInfos;

private:
    ModelCarInfo* Info(TypeCarEnum car);
    // In the catalogue and, when the garage has a row, in it with a show model.
    bool IsKnown(TypeCarEnum car);
    void ShowFallback(const std::string& key, const std::string& problem);
    void CheckCatalogue();
    ShopCarController* Shop() const;
    UpgradeController* Upgrades() const;

    std::shared_ptr<const CarsConfig> _carsConfig;
    TypeCarEnum _chooseCar = TypeCarEnum::Car1;
    bool _isLockCar = false;
    int _currentIndex = -1;
    mutable std::map<TypeCarEnum, CarParameters> _parameterCache;
    std::set<std::string> _reported;
};

}  // namespace game
