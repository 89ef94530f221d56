/*
 * Keeps a city stocked with coins, parking spots and nitro, and picks targets for free-ride tasks
 * from the same records. Init turns the designer points into PointObj lists, and AddKind then puts
 * pickups on randomly chosen free points. Each pickup gets a callback into this controller; when
 * it fires, the reward is given where there is one, TakePickup destroys the object, and the freed
 * point goes back into the pool before one replacement is requested. GetPoint and GetEndPoint read
 * those lists, so they have no pickups to offer until Init has run.
 */
#include "game/city/CityController.h"

#include <cmath>

#include "game/car/CarController.h"
#include "game/car/CarCatalogue.h"
#include "game/core/DataManager.h"
#include "game/core/DebugLogger.h"
#include "game/core/Extensions.h"
#include "game/core/GameManager.h"
#include "platform/engine/Random.h"

namespace game {

void CityController::Init(const LocationInformation& locationInformation) {
    _locationInformation = locationInformation;
    _coinsObjects.clear();
    _parkingObjects.clear();
    _nosObjects.clear();
    // The point records have to exist before the Add calls below, which choose among them. Later
    // code holds pointers into these vectors, so outside Init they must not grow or shrink.
    for (const auto& p : _coinsPointTransforms) _coinsObjects.emplace_back(p.Get(), false);
    for (const auto& p : _parkingPointTransforms) _parkingObjects.emplace_back(p.Get(), false);
    for (const auto& p : _nosPointTransforms) _nosObjects.emplace_back(p.Get(), false);
    AddCoin(_maxCoinInCity);
    AddParking(_maxParkingInCity);
    AddNos(_maxNosInCity);
    AddRepair();
}

// Gives 0 when there is no controller or no current car. Pickups and stations reach this through a
// callback, so each reading follows whichever car is current at that moment.
float CityController::CarSpeed() const {
    CarController* cc = carController.Get();
    ICarPhysics* p = cc ? cc->CurrentCarPhysics() : nullptr;
    return p ? p->SpeedKmh() : 0.0f;
}

// Shared by the three pickup kinds, which differ in point list, template, limits and set-up
// callback. Returns the number placed, which may be lower than `count`, and 0 when a condition for
// placing fails.
int CityController::AddKind(std::vector<PointObj>& points, const engine::TemplatePtr& tmpl, int maximum,
                            float minDistance, const std::function<void(GameObject&)>& setUp, int count) {
    std::vector<PointObj*> candidates;
    for (PointObj& p : points) {
        if (!p.IsUse && p.Point) candidates.push_back(&p);
    }
    // Without a controller or a current car there is nothing to measure from, and every free point
    // stays a candidate.
    const Transform* car = carController ? carController->CurrentCarTransform() : nullptr;
    if (car) {
        const glm::vec3 carPos = car->Position();
        std::erase_if(candidates, [&](PointObj* p) {
            return glm::distance(p->Point->GetTransform().Position(), carPos) <= minDistance;
        });
    }
    const int nCandidates = static_cast<int>(candidates.size());
    // A single remaining candidate is not used: placing needs at least two, so there is a choice
    // of point.
    if (nCandidates < 2) return 0;
    if (static_cast<int>(points.size()) - nCandidates >= maximum) return 0;
    count = std::clamp(count, 0, nCandidates);
    // Shuffling reorders the pointers, not the points themselves. Taking the first `count` entries
    // afterwards gives random points without picking one twice.
    UtilityDG::Shuffle(candidates);
    // Checked after the early returns, so a missing template is logged only when there were points
    // to fill.
    if (!tmpl) {
        Log::Error("The city has no pickup template for some of its points; none are placed");
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        PointObj& p = *candidates[static_cast<std::size_t>(i)];
        GameObject* pickup = engine::Instantiate(*tmpl, &p.Point->GetTransform());
        // The pickup is created under the point's transform, so a zero local position puts it
        // exactly on the point.
        pickup->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        setUp(*pickup);
        p.AddCreateObj(pickup);
    }
    return count;
}

void CityController::AddCoin(int count) {
    AddKind(_coinsObjects, _coinTemplate, _maxCoinInCity, kCoinDistance,
            [this](GameObject& go) {
                if (auto* coin = go.GetComponentInChildren<CoinObject>(true)) {
                    // The callback holds this controller, so the controller must outlive the coins
                    // it places.
                    coin->Init([this](CoinObject& c, int money) { GetMoney(c, money); });
                }
            },
            count);
}

void CityController::AddParking(int count) {
    AddKind(_parkingObjects, _parkingTemplate, _maxParkingInCity, kParkingDistance,
            [this](GameObject& go) {
                if (auto* parking = go.GetComponentInChildren<ParkingObject>(true)) {
                    parking->carSpeed = [this] { return CarSpeed(); };
                    parking->Init([this](ParkingObject& p) { ParkingCar(p); });
                }
            },
            count);
}

void CityController::AddNos(int count) {
    AddKind(_nosObjects, _nosTemplate, _maxNosInCity, kNosDistance,
            [this](GameObject& go) {
                if (auto* nos = go.GetComponentInChildren<NosObject>(true)) {
                    nos->Init([this](NosObject& n) { GetNos(n); });
                }
            },
            count);
}

// Stations are not tracked in any point list, so calling this again would add a second station to
// each zone.
void CityController::AddRepair() {
    if (!_stationRepairTemplate) return;
    for (const auto& zone : _fuelZone) {
        if (!zone) continue;
        GameObject* station = engine::Instantiate(*_stationRepairTemplate, &zone->GetTransform());
        station->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        if (auto* s = station->GetComponentInChildren<StationRepairObject>(true)) {
            s->carSpeed = [this] { return CarSpeed(); };
            s->showFuelPopup = [this] {
                // The car is looked up when the popup is asked for, not when the station is built,
                // because the player may have changed cars since.
                CarController* cc = carController.Get();
                CarView* view = cc ? cc->CurrentCarView() : nullptr;
                FuelCarSystem* fuel = view ? view->GetFuelCarSystem() : nullptr;
                if (!fuel || !showStationFuelPopup) return;
                // The repair action may run much later than the popup opens. Holding a Ref and
                // testing it again lets the action do nothing if that fuel system is gone by then.
                Ref<FuelCarSystem> ref(fuel);
                showStationFuelPopup([ref] {
                    if (FuelCarSystem* f = ref.Get()) f->RepairFuel();
                });
            };
            s->Init();
        }
    }
}

// Matches by object identity and does not look at IsUse.
PointObj* CityController::FindPoint(std::vector<PointObj>& points, const GameObject* pickup) {
    for (PointObj& p : points) {
        if (p.ObjectTransform.Get() == pickup) return &p;
    }
    return nullptr;
}

// The pickup's point and its object (the pickup, or the nearest of its parents that a point
// holds) is destroyed. A pickup no point holds is reported and only its own object goes: the
// search must never climb to the city itself and take it down.
PointObj* CityController::TakePickup(std::vector<PointObj>& points, GameObject& pickup) {
    for (GameObject* go = &pickup; go; go = go->Parent()) {
        if (PointObj* p = FindPoint(points, go)) {
            engine::Destroy(go);
            return p;
        }
    }
    Log::Error("Error index");
    engine::Destroy(&pickup);
    return nullptr;
}

float CityController::GetMoneyMultiplier() const {
    // Without a game manager or car parameters the multiplier is 1, so the coin still pays its
    // plain value.
    if (!GameManager::IsAwake()) return 1.0f;
    const auto& p = GameManager::Instance()->CurrentCarParameters();
    return p ? p->MoneyMultiplier() : 1.0f;
}

void CityController::GetMoney(CoinObject& coin, int money) {
    const float product = GetMoneyMultiplier() * static_cast<float>(money);
    // The fraction is dropped toward zero: 15 at a multiplier of 1.5 is 22.5 and pays 22. Payment
    // comes before the point lookup, so a coin that no point holds still pays.
    DataManager::Instance()->AddMoney(static_cast<int>(std::trunc(product)));
    if (PointObj* p = TakePickup(_coinsObjects, coin.GetGameObject())) {
        // The point must be free before AddCoin runs, or it would be counted as occupied and could
        // not be a candidate.
        p->IsUse = false;
        AddCoin(1);
    }
}

void CityController::GetNos(NosObject& nos) {
    DebugLogger::Log("Add NOS", Color::Cyan());
    if (CarController* cc = carController.Get()) {
        if (ICarPhysics* p = cc->CurrentCarPhysics()) p->AddNitro(kNosAmount);
    }
    if (PointObj* p = TakePickup(_nosObjects, nos.GetGameObject())) {
        p->IsUse = false;
        AddNos(1);
    }
}

void CityController::ParkingCar(ParkingObject& parking) {
    if (PointObj* p = TakePickup(_parkingObjects, parking.GetGameObject())) {
        p->IsUse = false;
        AddParking(1);
    }
}

GameObject* CityController::GetPointStart() const {
    if (_startPointTransforms.empty()) return nullptr;
    return _startPointTransforms[static_cast<std::size_t>(
                                     engine::Random::Range(0, static_cast<int>(_startPointTransforms.size())))]
        .Get();
}

GameObject* CityController::GetPoint() {
    const float r = engine::Random::Value();
    std::vector<PointObj>* lists[3] = {&_coinsObjects, &_nosObjects, &_parkingObjects};
    // Each kind gets about a third of the range. For r = 0.5 the first kind is nitro, and the loop
    // below then goes on to parking and coins.
    int first = r <= 0.33333334f ? 0 : r > 0.6666667f ? 2 : 1;
    // When the chosen kind has no live pickup, the other kinds are tried in turn.
    for (int k = 0; k < 3; ++k) {
        std::vector<PointObj>& list = *lists[(first + k) % 3];
        std::vector<GameObject*> live;
        for (const PointObj& p : list) {
            // ObjectTransform still refers to a pickup after it is taken, so IsUse and the
            // pending-destroy test are both needed to keep dead targets out.
            if (p.IsUse && p.ObjectTransform && !p.ObjectTransform->IsDestroyPending()) live.push_back(p.ObjectTransform.Get());
        }
        if (!live.empty()) return live[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(live.size())))];
    }
    return nullptr;
}

GameObject* CityController::GetEndPoint(const Transform& startPoint) {
    // With no data manager or car data the tank counts as full, which leads to a pickup target.
    float fuel = 1.0f;
    if (DataManager::IsAwake()) {
        if (const CarData* car = DataManager::Instance()->CarData()) fuel = car->Fuel;
    }
    // _isLastRepair stops two fuel zones in a row: after one, the next target is a pickup even if
    // the tank is still low.
    if (_isLastRepair || fuel > 0.3f || _fuelZone.empty()) {
        _isLastRepair = false;
        GameObject* chosen = nullptr;
        // Up to ten random draws look for a pickup more than 20 units from the start; setting the
        // counter to -1 ends the loop on success.
        int counter = 10;
        while (counter > 0) {
            GameObject* candidate = GetPoint();
            --counter;
            if (candidate &&
                glm::distance(candidate->GetTransform().Position(), startPoint.Position()) > 20.0f) {
                chosen = candidate;
                counter = -1;
            }
            DebugLogger::Log("Counter =" + std::to_string(counter), Color::Yellow());
        }
        // If all draws were too close, any live pickup is accepted at any distance, and the result
        // is null when there is none.
        return chosen ? chosen : GetPoint();
    }
    _isLastRepair = true;
    return _fuelZone[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_fuelZone.size())))].Get();
}

}  // namespace game
