#pragma once
// City pickups: coins, nitro bottles, parking spots and fuel stations. Each is a small
// trigger that reacts to the player's car (tag "Player") and can end a free-ride task.

#include <functional>
#include <string>
#include <vector>

#include "game/core/Engine.h"
#include "game/core/Interfaces.h"

namespace game {

inline constexpr const char* kPlayerTag = "Player";

// Shared finish behaviour: the action set by InitFinish runs once, at the next collection.
class PickupBase : public Component, public IFinish {
public:
    void InitFinish(std::function<void()> onFinishAction) override {
        _onFinishAction = std::move(onFinishAction);
        _isFinish = true;
    }
    bool IsFinish() const { return _isFinish; }

protected:
    void RunFinish() {
        if (!_isFinish) return;
        auto action = std::move(_onFinishAction);
        _isFinish = false;
        _onFinishAction = nullptr;
        if (action) action();
    }
    static bool IsPlayer(const Component& other) { return other.GetGameObject().CompareTag(kPlayerTag); }
    static void ShowMarker(const Ref<GameObject>& marker);

    bool _isFinish = false;
    std::function<void()> _onFinishAction;
};

class CoinObject : public PickupBase {
public:
    using GetAction = std::function<void(CoinObject&, int money)>;
    void Init(GetAction getAction);
    void OnTriggerEnter(Component& other) override;
    int AddMoney() const { return _addMoney; }
    int IndexGold() const { return _indexGold; }

    std::vector<Ref<GameObject>> _iconObjList;  // three variants each
    std::vector<Ref<GameObject>> _objList;
    std::vector<int> _addMoneyList{10, 15, 25};
    Ref<GameObject> _zoneTransform;
    std::string _pickUpAudioClip;

private:
    int _indexGold = -1;
    int _addMoney = 0;
    GetAction _onGetAction;
};

class NosObject : public PickupBase {
public:
    using GetAction = std::function<void(NosObject&)>;
    void Init(GetAction getAction) { _onGetAction = std::move(getAction); }
    void OnTriggerEnter(Component& other) override;
    std::string _pickUpAudioClip;

private:
    GetAction _onGetAction;
};

// The player's car speed in km/h, for the pickups that want the car to stop.
using CarSpeedSource = std::function<float()>;

class ParkingObject : public PickupBase {
public:
    using GetAction = std::function<void(ParkingObject&)>;
    void Init(GetAction getAction);
    void OnTriggerEnter(Component& other) override { TryPark(other); }
    void OnTriggerStay(Component& other) override { TryPark(other); }
    bool IsCanGet() const { return _isCanGet; }

    Ref<GameObject> _zoneTransform;
    CarSpeedSource carSpeed;

private:
    void TryPark(Component& other);
    GetAction _onGetAction;
    bool _isCanGet = false;
};

class StationRepairObject : public PickupBase {
public:
    void Init();
    void OnTriggerEnter(Component& other) override { TryRefuel(other); }
    void OnTriggerStay(Component& other) override { TryRefuel(other); }
    void OnTriggerExit(Component& other) override;
    bool IsCanGet() const { return _isCanGet; }

    Ref<GameObject> _zoneTransform;
    CarSpeedSource carSpeed;
    // Opens the fuel popup for a station stop.
    std::function<void()> showFuelPopup;

private:
    void TryRefuel(Component& other);
    bool _isCanGet = false;
};

}  // namespace game
