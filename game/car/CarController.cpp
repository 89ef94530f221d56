/*
 * Puts the player's current car into a location and gives the rest of the game access to it. Init
 * comes first: it sees to it that GameManager has a current car and registers for state changes.
 * SpawnCar then builds that car from its template, paints it, sets it on the ground and connects
 * its fuel, nitro and recovery parts. It leaves the handbrake held until StartEngine lets go. The
 * getters go through _currentCarView on each call and return null while there is no car.
 */
#include "game/car/CarController.h"

#include "game/car/CarRecovery.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/navigation/NavigationController.h"

namespace game {

void CarController::Init(std::shared_ptr<const CarsConfig> carsConfig, std::shared_ptr<const ColorConfig> colorConfig) {
    _carsConfig = std::move(carsConfig);
    _colorConfig = std::move(colorConfig);
    _racers.clear();
    GameManager* gm = GameManager::Instance();
    // A car that is already set is kept; the saved selection counts only when there is none.
    if (!gm->CurrentCarParameters()) {
        DataManager* dm = DataManager::Instance();
        const TypeCarEnum selected = dm->PlayerData().SelectCar;
        dm->GetCarData(selected);
        auto parameters = _carsConfig ? _carsConfig->Find(selected) : nullptr;
        if (!parameters) {
            Log::Error("The car catalogue has no entry for " + std::string(EnumName(selected)) +
                       "; the first car of the catalogue is used");
            // With an empty or absent catalogue parameters stays null, and SpawnCar later reports
            // that there is no template.
            if (_carsConfig && !_carsConfig->InformationCars().empty()) {
                parameters = _carsConfig->InformationCars().front().CarMainParameters();
            }
        }
        gm->SetCurrentCar(parameters);
    }
    gm->AddChangeStateListener(this);
    _listening = true;
}

CarView* CarController::SpawnCar(Transform& spawnTransform, TypeModeEnum typeMode) {
    GameManager* gm = GameManager::Instance();
    const auto& parameters = gm->CurrentCarParameters();
    // A template can only come from non-null parameters, which is why the fuel set-up below uses
    // them without another check.
    const engine::TemplatePtr carTemplate = parameters ? parameters->CarTemplate() : nullptr;
    if (!carTemplate) {
        Log::Error("The current car has no template; no car is placed");
        return nullptr;
    }
    GameObject* go = engine::Instantiate(*carTemplate);
    CarView* view = go->GetComponent<CarView>();
    if (!view) {
        Log::Error("Car template " + carTemplate->Name() + " has no CarView; no car is placed");
        engine::Destroy(go);
        return nullptr;
    }
    _currentCarView = view;

    DataManager* dm = DataManager::Instance();
    const CarData* owned = dm->GetCarData(dm->PlayerData().SelectCar);
    // The paint comes from the player's saved record for the selected car, not from the catalogue
    // entry. Without a record or a matching colour the model keeps the template's look.
    if (owned && _colorConfig) {
        if (const ColorCarData* color = _colorConfig->Find(owned->TypeColor())) {
            if (ModelCar* model = view->GetModelCar()) model->SetColor(color->Color());
        }
    }
    ICarPhysics* physics = view->CarPhysics();
    if (physics) {
        physics->StartEngine();
        physics->SetCanControl(true);
    }
    if (followCar) followCar(go->GetTransform());

    const glm::vec3 spawn = spawnTransform.Position();
    const glm::quat rotation = spawnTransform.Rotation();
    // Lifts the car 100 above the spawn so that the probe also finds ground higher than the spawn
    // point. The drop is measured from the map icon: with the spawn at height 2, the icon level
    // with the root and ground at 0, it is 102, and the car goes from 102 to 0. With no icon,
    // probe or hit, the car stands exactly at the spawn.
    go->GetTransform().SetPositionAndRotation(spawn + glm::vec3(0.0f, 100.0f, 0.0f), rotation);
    std::optional<float> drop;
    if (Transform* icon = view->IconMapTransform(); icon && groundProbe) drop = groundProbe(icon->Position(), 500.0f);
    if (drop) {
        go->GetTransform().SetPosition(go->GetTransform().Position() - glm::vec3(0.0f, *drop, 0.0f));
    } else {
        go->GetTransform().SetPositionAndRotation(spawn, rotation);
    }

    view->EnableIcon();
    if (Component* stats = view->GetStatistics()) _racers.emplace_back(stats);
    if (typeMode == TypeModeEnum::FreeRide) {
        if (FuelCarSystem* fuel = view->GetFuelCarSystem()) {
            // Without a saved record the tank starts at 1.
            const CarData* record = dm->CarData();
            fuel->Init(record ? record->Fuel : 1.0f, parameters->ConsumptionFuel(), physics);
        }
    }
    if (NosCarSystem* nos = view->GetNosCarSystem()) nos->Init(physics);
    // Back on the road when it has tipped over or got stuck.
    CarRecovery* recovery = go->GetComponent<CarRecovery>();
    // A recovery component already on the template is reused, so the car never gets a second one
    // here.
    if (!recovery) recovery = go->AddComponent<CarRecovery>();
    recovery->navigation = navigation;
    recovery->groundProbe = groundProbe;
    recovery->onPlaced = followCar;
    if (onCarSpawned) onCarSpawned(*view);
    // The engine already runs and control is on, so this hold is what keeps the car at the start
    // until StartEngine().
    if (physics) physics->SetHandbrakeHold(true);
    return view;
}

void CarController::StartEngine() {
    if (ICarPhysics* p = CurrentCarPhysics()) p->SetHandbrakeHold(false);
}

// Control is given in the Game state and taken away in every other one; with no car spawned the
// change is ignored.
void CarController::OnChangeStateGame(StateGameEnum newState) {
    if (ICarPhysics* p = CurrentCarPhysics()) p->SetCanControl(newState == StateGameEnum::Game);
}

ICarPhysics* CarController::CurrentCarPhysics() const {
    CarView* v = _currentCarView.Get();
    return v ? v->CarPhysics() : nullptr;
}

Transform* CarController::CurrentCarTransform() const {
    CarView* v = _currentCarView.Get();
    return v ? &v->GetTransform() : nullptr;
}

Component* CarController::CurrentCarProgressTracker() const {
    CarView* v = _currentCarView.Get();
    return v ? v->GetProgressTracker() : nullptr;
}

Component* CarController::CurrentPlayerStatistics() const {
    CarView* v = _currentCarView.Get();
    return v ? v->GetStatistics() : nullptr;
}

void CarController::OnDestroy() {
    // The manager may be gone before this object at shutdown, so Instance() is used only while it
    // is awake, and only if Init registered the listener.
    if (_listening && GameManager::IsAwake()) GameManager::Instance()->RemoveChangeStateListener(this);
}

}  // namespace game
