/*
 * Decides what happens when the player's car touches a pickup. Init readies the pickup, trigger
 * events are filtered for the player, and then the pickup's own callback runs before RunFinish
 * ends a pending task. Coins and bottles react on entry, while parking spots and stations also
 * test during the stay, until the car has almost stopped.
 */
#include "game/city/Pickups.h"

#include "game/core/GameManager.h"
#include "game/core/SoundBridge.h"
#include "platform/engine/Random.h"

namespace game {
namespace {
// IsAwake comes first so that Instance is not used before the manager is awake.
bool IsFreeRide() { return GameManager::IsAwake() && GameManager::Instance()->TypeMode() == TypeModeEnum::FreeRide; }
}  // namespace

void PickupBase::ShowMarker(const Ref<GameObject>& marker) {
    if (GameObject* m = marker.Get()) m->SetActive(IsFreeRide());
}

void CoinObject::Init(GetAction getAction) {
    _indexGold = engine::Random::Range(0, 3);
    for (std::size_t i = 0; i < _iconObjList.size(); ++i) {
        if (GameObject* g = _iconObjList[i].Get()) g->SetActive(static_cast<int>(i) == _indexGold);
    }
    for (std::size_t i = 0; i < _objList.size(); ++i) {
        if (GameObject* g = _objList[i].Get()) g->SetActive(static_cast<int>(i) == _indexGold);
    }
    // A variant without an entry in the money list pays 0 instead of reading past its end.
    _addMoney = _indexGold < static_cast<int>(_addMoneyList.size()) ? _addMoneyList[static_cast<std::size_t>(_indexGold)] : 0;
    _onGetAction = std::move(getAction);
    ShowMarker(_zoneTransform);
}

void CoinObject::OnTriggerEnter(Component& other) {
    if (!IsPlayer(other)) return;
    if (_onGetAction) _onGetAction(*this, _addMoney);
    RunFinish();
    if (!_pickUpAudioClip.empty()) SoundBridge::PlaySound(_pickUpAudioClip);
}

void NosObject::OnTriggerEnter(Component& other) {
    if (!IsPlayer(other)) return;
    if (_onGetAction) _onGetAction(*this);
    RunFinish();
    if (!_pickUpAudioClip.empty()) SoundBridge::PlaySound(_pickUpAudioClip);
}

void ParkingObject::Init(GetAction getAction) {
    _isCanGet = true;
    _onGetAction = std::move(getAction);
    ShowMarker(_zoneTransform);
}

void ParkingObject::TryPark(Component& other) {
    if (!IsPlayer(other) || !_isCanGet) return;
    // Without a speed source the car counts as moving, so nothing is collected.
    if (!carSpeed || carSpeed() >= 0.5f) return;
    if (_onGetAction) _onGetAction(*this);
    RunFinish();
}

void StationRepairObject::Init() {
    _isCanGet = IsFreeRide();
    ShowMarker(_zoneTransform);
}

void StationRepairObject::TryRefuel(Component& other) {
    if (!IsPlayer(other) || !_isCanGet) return;
    if (!carSpeed || carSpeed() >= 0.5f) return;
    if (showFuelPopup) showFuelPopup();
    RunFinish();
    // Stay events keep calling this, so the flag limits a stop to one popup until OnTriggerExit
    // sets it again.
    _isCanGet = false;
}

void StationRepairObject::OnTriggerExit(Component& other) {
    if (IsPlayer(other) && !_isCanGet) _isCanGet = true;
}

}  // namespace game
