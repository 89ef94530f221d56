#pragma once
// The refill offer: at a fuel station the player pays money for a full tank; with an empty
// tank away from a station (or without enough money) a rewarded video fills it instead.

#include <functional>
#include <string>

#include "game/gui/GUIScreen.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace game {

class ScreenPopupFuel : public GUIScreen {
public:
    using Action = std::function<void()>;

    static ScreenPopupFuel* Build(Transform& parent);

    void Awake() override;
    void BackButton() override { Close(); }

    // Chooses the paid or the video offer and prices the refill from the current tank.
    void Init(bool isFuelStation, Action repairAction);
    void GetFuelMoney();
    void GetFuelAds();
    // A video that pays the refill's price as money; for a designer-wired button.
    void GetMoney();
    void AddFuel();
    void Close();

    int Cost() const { return _cost; }
    bool OffersMoney() const;  // the paid offer is the one shown

    Ref<ui::Button> _closeButton;
    Ref<ui::Button> _getFuelButton;
    Ref<GameObject> _moneyPanel;
    Ref<ui::Label> _messageText;
    Ref<ui::Label> _costText;
    std::string _buyFuelStationKey = "message_buyFuel_Station";
    int _baseCost = 50;
    float _koefCost = 1.5f;
    std::string _buyFuelAdsKey = "message_buyFuel_Ads";
    std::string _notMoneyStationAdsKey = "message_notMoneyStationAds";
    Ref<GameObject> _adsPanel;
    Ref<ui::Label> _messageAdsText;
    std::string _buttonClickAudioClip = "click";
    std::string _addFuelAudioClip = "fuel";

    // The price of a refill for a tank level: (1 - tank) x base, kept within 1..base, times the
    // factor, truncated.
    static int PriceFor(float tank, int baseCost, float koefCost);

private:
    void SetButtonLook(bool money);

    int _cost = 0;
    Action _repairAction;
    bool _wired = false;
};

}  // namespace game
