#pragma once
// Fills the city with pickups at the designer points, replaces each one taken, puts a fuel
// station in every fuel zone, and chooses the targets of free-ride tasks.

#include <functional>
#include <vector>

#include "game/city/Pickups.h"
#include "game/core/Engine.h"
#include "game/missions/LocationConfig.h"

namespace game {

class CarController;

struct PointObj {
    Ref<GameObject> Point;
    Ref<GameObject> ObjectTransform;  // the pickup placed last; kept after it is taken
    bool IsUse = false;
    PointObj(GameObject* point, bool isUse) : Point(point), IsUse(isUse) {}
    void AddCreateObj(GameObject* obj) {
        ObjectTransform = obj;
        IsUse = true;
    }
};

class CityController : public Component {
public:
    static constexpr float kCoinDistance = 150.0f;
    static constexpr float kParkingDistance = 100.0f;
    static constexpr float kNosDistance = 100.0f;
    static constexpr float kNosAmount = 25.0f;

    void Init(const LocationInformation& locationInformation);
    void AddCoin(int count);
    void AddParking(int count);
    void AddNos(int count);
    void AddRepair();

    void GetMoney(CoinObject& coin, int money);
    void GetNos(NosObject& nos);
    void ParkingCar(ParkingObject& parking);

    GameObject* GetPointStart() const;
    // The next free-ride target: a pickup away from the start, or a fuel zone when the tank is low.
    GameObject* GetEndPoint(const Transform& startPoint);
    // A random live pickup (coin, nitro or parking by chance); none when the city holds none.
    GameObject* GetPoint();
    float GetMoneyMultiplier() const;
    const LocationInformation& GetLocationInformation() const { return _locationInformation; }

    const std::vector<PointObj>& CoinObjects() const { return _coinsObjects; }
    const std::vector<PointObj>& ParkingObjects() const { return _parkingObjects; }
    const std::vector<PointObj>& NosObjects() const { return _nosObjects; }

    // Designer data.
    std::vector<Ref<GameObject>> _startPointTransforms;
    std::vector<Ref<GameObject>> _coinsPointTransforms;
    std::vector<Ref<GameObject>> _parkingPointTransforms;
    std::vector<Ref<GameObject>> _nosPointTransforms;
    std::vector<Ref<GameObject>> _fuelZone;
    engine::TemplatePtr _coinTemplate;
    engine::TemplatePtr _parkingTemplate;
    engine::TemplatePtr _nosTemplate;
    engine::TemplatePtr _stationRepairTemplate;
    int _maxCoinInCity = 10;
    int _maxParkingInCity = 3;
    int _maxNosInCity = 2;

    // The car controller of this location (the in-game root hands it over).
    Ref<CarController> carController;
    // Opens the fuel popup for a station, with the car's refuel action.
    std::function<void(std::function<void()> repair)> showStationFuelPopup;

private:
    // Places up to `count` pickups of one kind; returns how many.
    int AddKind(std::vector<PointObj>& points, const engine::TemplatePtr& tmpl, int maximum, float minDistance,
                const std::function<void(GameObject&)>& setUp, int count);
    static PointObj* FindPoint(std::vector<PointObj>& points, const GameObject* pickup);
    static PointObj* TakePickup(std::vector<PointObj>& points, GameObject& pickup);
    float CarSpeed() const;

    bool _isLastRepair = false;
    LocationInformation _locationInformation;
    std::vector<PointObj> _coinsObjects;
    std::vector<PointObj> _parkingObjects;
    std::vector<PointObj> _nosObjects;
};

}  // namespace game
