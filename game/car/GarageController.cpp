/*
 * Turns a choice of car into the profile's selection, the parameters held by the game state
 * manager and a visible copy of the show model that appears once the row has slid to it. ChooseCar
 * and ShowFallback both settle _chooseCar and _isLockCar before they end in ShowCar, which passes
 * the lock flag on to OnChooseCarAction. Init has to come first, since without a catalogue no car
 * counts as known. The percentage figures take a separate path: they are derived from the
 * catalogue's tuning on demand and cached until the next Init.
 */
#include "game/car/GarageController.h"

#include <string>

#include "game/car/CarFactory.h"
#include "game/car/CarView.h"
#include "game/car/ShopCarController.h"
#include "game/car/UpgradeController.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/MainMenuGame.h"
#include "platform/tween/TweenManager.h"
#include "platform/vehicle/CarPhysics.h"

namespace game {
namespace {

std::string CarName(TypeCarEnum car) { return std::string(EnumName(car)); }

}  // namespace

// Null for an entry without a copy, so a caller must test the result even for a car that is in the
// row.
Transform* GarageController::ModelCarInfo::CurModelTransform() const {
    const ModelCar* copy = _curModel.Get();
    return copy ? copy->ModelTransform() : nullptr;
}

void GarageController::ModelCarInfo::SelectCar(bool isCurrent) {
    ModelCar* source = _model.Get();
    // The source is hidden on both paths, so it is never seen together with its copy.
    if (source) source->GetGameObject().SetActive(false);
    if (ModelCar* copy = _curModel.Get()) engine::Destroy(&copy->GetGameObject());
    // The reference is cleared here because the next line may return without making a new copy,
    // and CurModel must then give null.
    _curModel.Reset();
    if (!isCurrent || !source || !_template) return;
    // Built into an inactive object: the copy stays hidden until its slide has ended.
    const Transform& from = source->GetTransform();
    GameObject* copy = GameObject::Create(_template->Name() + "(Clone)", from.Parent());
    copy->SetActive(false);
    // Source and copy share a parent, so equal local values put the copy exactly where the source
    // stands.
    copy->GetTransform().SetLocalPosition(from.LocalPosition());
    copy->GetTransform().SetLocalRotation(from.LocalRotation());
    copy->GetTransform().SetLocalScale(from.LocalScale());
    _template->Build(*copy);
    _curModel = copy->GetComponent<ModelCar>();
}

void GarageController::Init(std::shared_ptr<const CarsConfig> carsConfig) {
    _carsConfig = std::move(carsConfig);
    // With no index shown, the choice below makes a fresh copy and starts a slide even for the car
    // that was on view. _reported is kept, so a second Init does not log the same problems again.
    _currentIndex = -1;
    // Cached figures belong to the previous catalogue's tuning.
    _parameterCache.clear();
    CheckCatalogue();
    ChooseSelectedCar();
}

void GarageController::ChooseSelectedCar() {
    DataManager* profile = DataManager::Instance();
    const TypeCarEnum selected = profile->PlayerData().SelectCar;
    // Ownership is tested here as well as in SetCurrentCar, because ChooseCar accepts a car that
    // is not owned and merely marks it locked.
    if (!IsKnown(selected)) {
        ShowFallback("select:" + CarName(selected), "The profile's selected car " + CarName(selected) +
                                                     " is unknown to the garage");
    } else if (!profile->IsUnlockCar(selected)) {
        // The key is the same as for an unknown car, so each selected car is logged for only one
        // of the two reasons.
        ShowFallback("select:" + CarName(selected), "The profile's selected car " + CarName(selected) + " is not owned");
    } else {
        ChooseCar(selected);
    }
}

bool GarageController::IsKnown(TypeCarEnum car) {
    if (!GetCarMainParameters(car)) return false;
    if (_modelCarInfos.empty()) return true;  // no row: choosing only
    const ModelCarInfo* info = Info(car);
    // Both parts are required because SelectCar makes no copy when either is missing.
    return info && info->_model && info->_template;
}

// Goes to ShowCar directly and not through ChooseCar: a first car that is itself unknown would
// otherwise lead back here without end.
void GarageController::ShowFallback(const std::string& key, const std::string& problem) {
    // Shown, not chosen: the profile keeps its selection until the player picks a car.
    const TypeCarEnum first = _modelCarInfos.empty() ? TypeCarEnum::Car1 : _modelCarInfos.front()._typeCar;
    ReportOnce(key, problem + "; the garage shows " + CarName(first) + " and leaves the profile as it is");
    _chooseCar = first;
    // The flag is worked out here because SetCurrentCar would also write the first car into the
    // profile.
    _isLockCar = !DataManager::Instance()->IsUnlockCar(first);
    if (!_isLockCar) {
        // An owned first car still becomes the game state manager's current car; a locked one
        // leaves that car as it was.
        if (auto parameters = GetCarMainParameters(first)) GameManager::Instance()->SetCurrentCar(std::move(parameters));
    }
    ShowCar(first);
}

// Only reports; no car is removed or changed. The first loop checks the catalogue against the shop
// and the row, the second checks the row against the catalogue.
void GarageController::CheckCatalogue() {
    if (!_carsConfig) {
        ReportOnce("catalogue", "The garage has no car catalogue: it shows no figures and chooses no car parameters");
        return;
    }
    const ShopCarController* shop = Shop();
    const CarShopConfig* shopConfig = shop ? shop->carsConfig.get() : nullptr;
    for (const CarInfoConfig& entry : _carsConfig->InformationCars()) {
        if (!entry.CarMainParameters()) continue;
        const TypeCarEnum car = entry.CarMainParameters()->TypeCar();
        // Without a shop controller this check is skipped, but a controller without its record
        // counts as lacking every car.
        if (shop && (!shopConfig || !shopConfig->Find(car))) {
            ReportOnce("shop:" + CarName(car), "The car shop has no entry for " + CarName(car) + "; it cannot be bought");
        }
        // A garage without any row (no backdrop, as in a headless tool) only chooses cars.
        if (_modelCarInfos.empty()) continue;
        if (!IsKnown(car)) {
            ReportOnce("model:" + CarName(car), "The garage has no show model for " + CarName(car) + "; choosing it shows " +
                                                 CarName(_modelCarInfos.front()._typeCar));
        }
    }
    for (const ModelCarInfo& info : _modelCarInfos) {
        if (!_carsConfig->Find(info._typeCar)) {
            ReportOnce("row:" + CarName(info._typeCar),
                       "The garage's row lists " + CarName(info._typeCar) + ", which the car catalogue lacks");
        }
    }
}

void GarageController::ChooseCar(TypeCarEnum typeCar) {
    if (!IsKnown(typeCar)) {
        ShowFallback("model:" + CarName(typeCar), "The garage has no show model or catalogue entry for " + CarName(typeCar));
        return;
    }
    // The order matters: SetCurrentCar reads _chooseCar and sets the lock flag that ShowCar then
    // hands to the listener.
    _chooseCar = typeCar;
    SetCurrentCar();
    ShowCar(typeCar);
}

void GarageController::SetCurrentCar() {
    DataManager* profile = DataManager::Instance();
    if (!profile->IsUnlockCar(_chooseCar)) {
        _isLockCar = true;
        return;
    }
    _isLockCar = false;
    profile->SetCurrentCar(_chooseCar, true);
    // Without an entry the game state manager keeps what it has; the location's car controller
    // then falls back on its own catalogue.
    if (auto parameters = GetCarMainParameters(_chooseCar)) {
        GameManager::Instance()->SetCurrentCar(std::move(parameters));
    } else {
        ReportOnce("parameters:" + CarName(_chooseCar), "The car catalogue has no entry for " + CarName(_chooseCar) +
                                                         "; the current car stays as it was");
    }
}

void GarageController::ShowCar(TypeCarEnum car) {
    const int index = GetIndexByCar(car);
    // For the car already in front there is no new copy and no slide, but the painting and the
    // callback below still run. Choosing a car again after it was unlocked therefore tells the
    // listener its new lock state.
    if (index >= 0 && index != _currentIndex) {
        _currentIndex = index;
        // Every entry drops its copy first, so at most one copy stands in the row.
        for (ModelCarInfo& info : _modelCarInfos) info.SelectCar(false);
        _modelCarInfos[static_cast<std::size_t>(index)].SelectCar(true);
        if (GameObject* row = _carsTransform.Get()) {
            // The slide outlives this call, so its callbacks hold references they can test instead
            // of plain pointers to the row and the garage.
            Ref<GameObject> rowRef(row);
            Ref<GarageController> self(this);
            // The target is a position, not a step: with the default indentation index 2 ends at x
            // = -14 and index 0 at x = 0, wherever the row stands when the slide begins.
            tween::TweenManager::Instance()
                .To<glm::vec3>([rowRef] { return rowRef ? rowRef->GetTransform().LocalPosition() : glm::vec3(0.0f); },
                               [rowRef](const glm::vec3& p) {
                                   if (rowRef) rowRef->GetTransform().SetLocalPosition(p);
                               },
                               _carsIndentation * static_cast<float>(index), _speedChange)
                .SetTarget(&row->GetTransform())
                .SetGuard([rowRef, self] { return rowRef.IsAlive() && self.IsAlive(); })
                .OnComplete([self] {
                    if (!self) return;
                    // A slide that ends while a later one runs shows the car chosen by then.
                    const int shown = self->_currentIndex;
                    // The index and the row may have changed since the slide began, so the range
                    // is tested again before indexing.
                    if (shown < 0 || shown >= self->CountCars()) return;
                    ModelCar* copy = self->_modelCarInfos[static_cast<std::size_t>(shown)].CurModel();
                    if (!copy) return;
                    copy->GetGameObject().SetActive(true);
                    if (Transform* t = copy->ModelTransform()) {
                        // Only the height is replaced; x and z stay where the slide left them.
                        glm::vec3 p = t->Position();
                        p.y = kShownModelHeight;
                        t->SetPosition(p);
                    }
                });
        }
    }
    // Kept outside the index test so that a changed colour reaches a car that is already in front.
    // A fresh copy is painted while still inactive and so appears in its final colour.
    if (index >= 0) {
        if (ModelCar* copy = _modelCarInfos[static_cast<std::size_t>(index)].CurModel()) {
            if (UpgradeController* upgrades = Upgrades()) upgrades->SetCurrentColorCar(car, copy);
        }
    }
    // Runs for a car without a row entry too, so a garage without a row still announces its
    // choices.
    if (OnChooseCarAction) OnChooseCarAction(car, _isLockCar);
}

std::shared_ptr<const CarMainParameters> GarageController::GetCarMainParameters(TypeCarEnum typeCar) const {
    return _carsConfig ? _carsConfig->Find(typeCar) : nullptr;
}

CarParameters GarageController::GetCarParameters(TypeCarEnum car) const {
    if (const auto found = _parameterCache.find(car); found != _parameterCache.end()) return found->second;
    const auto parameters = GetCarMainParameters(car);
    // The empty result is not cached; only figures that were really derived go into the map.
    if (!parameters) return {};
    // The vehicle package derives the engine from the tuning; a bare controller on a detached
    // object does that without a body, wheels or a scene.
    GameObject probe("CarParametersProbe");
    auto* physics = probe.AddComponent<vehicle::CarPhysics>();
    physics->Configure(SpecOf(*parameters));
    // Acceleration and Power hold the same torque here; they part only in
    // GetComparativeParameters, which scales the first.
    CarParameters figures{{CarParameterType::Speed, physics->MaxSpeed()},
                          {CarParameterType::Acceleration, physics->EngineTorque()},
                          {CarParameterType::Power, physics->EngineTorque()}};
    _parameterCache[car] = figures;
    return figures;
}

CarParameters GarageController::GetCurrentCarComparativeParameters() const { return GetComparativeParameters(_chooseCar); }

CarParameters GarageController::GetComparativeParameters(TypeCarEnum car) const {
    // The yardstick is Car1 by type, whatever car stands first in the row.
    const CarParameters base = GetCarParameters(TypeCarEnum::Car1);
    const CarParameters cur = GetCarParameters(car);
    // An empty map means a car the catalogue lacks. Leaving here also keeps the at() calls below
    // from throwing.
    if (base.size() != 3 || cur.size() != 3) return {};
    const auto at = [](const CarParameters& p, CarParameterType t) { return p.at(t); };
    // Each figure is the difference from the first car in percent: speeds of 200 and 250 give (250
    // - 200) / 200 * 100 = 25. Acceleration is first scaled by 0.93, so a car with the same torque
    // as the first, say 400, counts as 372 and gives -7; Car1 compared with itself gives that too.
    return {{CarParameterType::Speed,
             CalculatePercentage(at(base, CarParameterType::Speed), at(cur, CarParameterType::Speed))},
            {CarParameterType::Acceleration, CalculatePercentage(at(base, CarParameterType::Acceleration),
                                                                 at(cur, CarParameterType::Acceleration) * 0.93f)},
            {CarParameterType::Power,
             CalculatePercentage(at(base, CarParameterType::Power), at(cur, CarParameterType::Power))}};
}

TypeCarEnum GarageController::GetCarByIndex(int currentPage) const {
    // A page outside the row answers with the chosen car, so paging past either end stays where it
    // is.
    if (currentPage < 0 || currentPage >= CountCars()) return _chooseCar;
    return _modelCarInfos[static_cast<std::size_t>(currentPage)]._typeCar;
}

int GarageController::GetIndexByCar(TypeCarEnum car) const {
    for (std::size_t i = 0; i < _modelCarInfos.size(); ++i) {
        // If a car is listed twice, the first entry wins.
        if (_modelCarInfos[i]._typeCar == car) return static_cast<int>(i);
    }
    return -1;
}

ModelCar* GarageController::CurrentModel() const {
    const ModelCarInfo* info = ChosenInfo();
    return info ? info->CurModel() : nullptr;
}

const GarageController::ModelCarInfo* GarageController::ChosenInfo() const {
    const int index = GetIndexByCar(_chooseCar);
    // Points into _modelCarInfos, so it must not be kept across a change to that vector.
    return index >= 0 ? &_modelCarInfos[static_cast<std::size_t>(index)] : nullptr;
}

GarageController::ModelCarInfo* GarageController::Info(TypeCarEnum car) {
    const int index = GetIndexByCar(car);
    return index >= 0 ? &_modelCarInfos[static_cast<std::size_t>(index)] : nullptr;
}

void GarageController::ReportOnce(const std::string& key, const std::string& message) {
    // The key alone decides: a later message with the same key is dropped even when its text
    // differs.
    if (_reported.insert(key).second) Log::Error(message);
}

ShopCarController* GarageController::Shop() const {
    // The field set on this garage wins over the menu root's controller. The root is asked only
    // while awake, so the result can be null and callers have to test it.
    if (ShopCarController* shop = shopCarController.Get()) return shop;
    return MainMenuGame::IsAwake() ? MainMenuGame::Instance()->GetShopCarController() : nullptr;
}

UpgradeController* GarageController::Upgrades() const {
    if (UpgradeController* upgrades = upgradeController.Get()) return upgrades;
    return MainMenuGame::IsAwake() ? MainMenuGame::Instance()->GetUpgradeController() : nullptr;
}

}  // namespace game
