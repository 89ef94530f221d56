/*
 * Offers a refill of the car's tank, either for coins or for a rewarded video. Build creates both
 * offers in the same place and Init picks one for each use: it works out the price from the fuel
 * left, shows the matching panel and connects the shared refill button to it. Init therefore has
 * to run before the popup can sell anything. The popup does not change the tank itself: both ways
 * end in AddFuel, which runs the action the caller gave to Init.
 */
#include "game/car/screens/ScreenPopupFuel.h"

#include <algorithm>
#include <cmath>

#include "game/ads/AdmobController.h"
#include "game/core/DataManager.h"
#include "game/core/SoundBridge.h"
#include "game/gui/GUIController.h"
#include "game/missions/screens/ScreenParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {

using screens::Text;

ScreenPopupFuel* ScreenPopupFuel::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenPopupFuel", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Image* scrim = ui::CreateImage(go->GetTransform(), "Scrim", "white", ui::Theme::Scrim);
    ui::RectTransform::Of(scrim->GetGameObject())->StretchFill();
    scrim->SetRaycastTarget(true);
    ui::Image* body = ui::CreatePanel(go->GetTransform(), "Panel", {940, 600});
    Transform& panel = *body->GetTransform().Parent();
    ui::RectTransform::Of(panel.GetGameObject())->PlaceAt(ui::Anchor::Center, {0, 30}, {940, 600});
    ui::RectTransform::Of(panel.GetGameObject())->SetPivot({0.5f, 0.5f});

    // A badge with the pump over the top edge.
    ui::Image* badge = ui::CreateImage(panel, "Badge", "circle", ui::Theme::Accent);
    badge->SetGradient(ui::Theme::AccentDeep);
    ui::RectTransform::Of(badge->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, -80}, {170, 170});
    ui::Image* badgeIcon = ui::CreateImage(badge->GetTransform(), "Icon", "fuel", ui::Theme::TextLight);
    ui::RectTransform::Of(badgeIcon->GetGameObject())->StretchFill(36, 36, 36, 36);

    ui::Label* title = ui::CreateLabel(panel, "Title", Text("fuel_title"), ui::Theme::TitleSize);
    title->SetBold(true);
    screens::FitOneLine(*title, 36, ui::Theme::TitleSize);
    ui::RectTransform::Of(title->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 105}, {800, 90});
    ui::Button* close = ui::CreateButton(panel, "Close", "", "close", ui::ButtonStyle::Round(ui::Theme::Danger, ui::Rgb(0xB8323A)));
    ui::RectTransform::Of(close->GetGameObject())->PlaceAt(ui::Anchor::TopRight, {-40, 40}, {96, 96});

    // The paid offer: message and price.
    GameObject* moneyPanel = ui::CreateUiObject("MoneyPanel", &panel);
    // Has the same insets as the video panel below, as just one of the two is shown at a time. Of
    // the 600 units of height 210 remain (600 - 200 - 190), enough for the 110 of the message and
    // the 84 of the price pill.
    ui::RectTransform::Of(*moneyPanel)->StretchFill(60, 200, 60, 190);
    ui::Label* message = ui::CreateLabel(moneyPanel->GetTransform(), "Message", "", ui::Theme::BodySize, ui::Theme::TextMuted);
    message->SetWrap(ui::TextWrap::Wrap);
    ui::RectTransform::Of(message->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 0}, {780, 110});
    GameObject* price = screens::CreatePill(moneyPanel->GetTransform(), "Price", ui::Anchor::Bottom, {0, 0}, {300, 84},
                                            ui::Theme::PanelInset);
    ui::Image* coin = ui::CreateImage(price->GetTransform(), "Coin", "coin", ui::Theme::Gold);
    ui::RectTransform::Of(coin->GetGameObject())->PlaceAt(ui::Anchor::Left, {30, 0}, {56, 56});
    ui::Label* cost = screens::CreateFigure(price->GetTransform(), "Cost", "0", 52, ui::Theme::Gold, ui::TextAlignment::MiddleCenter);
    ui::RectTransform::Of(cost->GetGameObject())->StretchFill(80, 0, 20, 0);

    // The video offer.
    GameObject* adsPanel = ui::CreateUiObject("AdsPanel", &panel);
    ui::RectTransform::Of(*adsPanel)->StretchFill(60, 200, 60, 190);
    ui::Label* adsMessage = ui::CreateLabel(adsPanel->GetTransform(), "Message", "", ui::Theme::BodySize, ui::Theme::TextMuted);
    adsMessage->SetWrap(ui::TextWrap::Wrap);
    ui::RectTransform::Of(adsMessage->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 0}, {780, 110});
    GameObject* free = screens::CreatePill(adsPanel->GetTransform(), "Free", ui::Anchor::Bottom, {0, 0}, {300, 84},
                                           ui::Theme::PanelInset);
    ui::Image* play = ui::CreateImage(free->GetTransform(), "Play", "play", ui::Theme::Success);
    ui::RectTransform::Of(play->GetGameObject())->PlaceAt(ui::Anchor::Left, {30, 0}, {56, 56});
    ui::Label* freeText = screens::CreateFigure(free->GetTransform(), "Text", Text("free"), 44, ui::Theme::Success,
                                                ui::TextAlignment::MiddleCenter);
    ui::RectTransform::Of(freeText->GetGameObject())->StretchFill(80, 0, 20, 0);

    ui::Button* getFuel = ui::CreateButton(panel, "GetFuel", Text("refill"), "fuel", ui::ButtonStyle::Success());
    ui::RectTransform::Of(getFuel->GetGameObject())->PlaceAt(ui::Anchor::Bottom, {0, -50}, {480, 110});

    // Both offer panels are still switched on at this point; it is Init that hides them and brings
    // one back.
    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenPopupFuel>();
    screen->guiLayer = ScreenLayer::Popup;
    screen->appearEffect = EffectType::Scale;
    screen->panelScreenTransform = ui::RectTransform::Of(panel.GetGameObject());
    screen->_closeButton = close;
    screen->_getFuelButton = getFuel;
    screen->_moneyPanel = moneyPanel;
    screen->_messageText = message;
    screen->_costText = cost;
    screen->_adsPanel = adsPanel;
    screen->_messageAdsText = adsMessage;
    return screen;
}

// Wires the close button alone. The refill button is left to Init, since its action depends on the
// offer.
void ScreenPopupFuel::Awake() {
    if (_wired) return;
    _wired = true;
    Ref<ScreenPopupFuel> self(this);
    if (ui::Button* b = _closeButton.Get()) b->OnClick().AddListener([self] {
        if (!self) return;
        screens::Click(self->_buttonClickAudioClip);
        self->Close();
    });
}

// Prices the missing part of the tank, where tank is the filled share from 0 to 1. With tank 0.25,
// baseCost 100 and koefCost 1.5 the missing part costs 75, times 1.5 is 112.5, cut to 112. A full
// tank gives 0, which is raised to 1 before the factor is applied, so a factor below 1 can still
// bring the result down to 0.
int ScreenPopupFuel::PriceFor(float tank, int baseCost, float koefCost) {
    const float base = static_cast<float>(baseCost);
    // The upper bound is kept at 1 or more because std::clamp is undefined when its upper bound
    // lies below the lower one, as a baseCost of 0 would cause.
    const float clamped = std::clamp((1.0f - tank) * base, 1.0f, std::max(1.0f, base));
    return static_cast<int>(std::trunc(clamped * koefCost));
}

// Prepares the popup for one use and can be called again for the next. Coins are asked for only at
// a fuel station and only when the purse covers the price; otherwise the video is offered, with
// one message for a station visit with too little money and another for a call away from a
// station.
void ScreenPopupFuel::Init(bool isFuelStation, Action repairAction) {
    _repairAction = std::move(repairAction);
    ui::Button* button = _getFuelButton.Get();
    // Drops the listener of the previous Init; otherwise one click would carry out the old offer
    // as well as the new one.
    if (button) button->OnClick().RemoveAllListeners();
    DataManager* dm = DataManager::IsAwake() ? DataManager::Instance() : nullptr;
    const CarData* car = dm ? dm->CarData() : nullptr;
    // Without car data the tank counts as full, which gives the lowest price.
    _cost = PriceFor(car ? car->Fuel : 1.0f, _baseCost, _koefCost);
    screens::SetActive(_moneyPanel, false);
    screens::SetActive(_adsPanel, false);
    Ref<ScreenPopupFuel> self(this);
    const bool paid = isFuelStation && dm && dm->CheckForSpend(_cost);
    if (paid) {
        screens::SetActive(_moneyPanel, true);
        screens::SetText(_messageText, Text(_buyFuelStationKey));
        if (button) button->OnClick().AddListener([self] {
            if (!self) return;
            screens::Click(self->_buttonClickAudioClip);
            self->GetFuelMoney();
        });
    } else {
        screens::SetActive(_adsPanel, true);
        screens::SetText(_messageAdsText, Text(isFuelStation ? _notMoneyStationAdsKey : _buyFuelAdsKey));
        if (button) button->OnClick().AddListener([self] {
            if (!self) return;
            screens::Click(self->_buttonClickAudioClip);
            self->GetFuelAds();
        });
    }
    // The button is shared by both offers, so its caption and icon are set on each Init, whichever
    // way it went last time.
    SetButtonLook(paid);
    screens::SetText(_costText, std::to_string(_cost));
}

// Reads the choice made by Init back from the panel's own active flag; no separate field has to be
// kept in step with it.
bool ScreenPopupFuel::OffersMoney() const { return _moneyPanel && _moneyPanel->ActiveSelf(); }

// Finds the caption and icon by child name, so "Label" and "Icon" must match the names inside the
// button. A child that is not found is skipped silently and keeps its earlier look.
void ScreenPopupFuel::SetButtonLook(bool money) {
    ui::Button* button = _getFuelButton.Get();
    if (!button) return;
    if (Transform* label = button->GetTransform().Find("Label")) {
        if (auto* l = label->GetGameObject().GetComponent<ui::Label>()) l->SetText(Text(money ? "refill" : "watch_video"));
    }
    if (Transform* icon = button->GetTransform().Find("Icon")) {
        if (auto* i = icon->GetGameObject().GetComponent<ui::Image>()) i->SetSprite(money ? "fuel" : "play");
    }
}

void ScreenPopupFuel::GetFuelMoney() {
    // The price is the one fixed in Init, but the purse may have changed since, so the refill
    // depends on SpendMoney succeeding. The popup closes in either case.
    if (DataManager::IsAwake() && DataManager::Instance()->SpendMoney(_cost)) AddFuel();
    Close();
}

// Closes before asking for the video, so the callback runs on a popup that is already hidden.
// AddFuel needs the action stored in it, hence the test that the object still exists; if it is
// gone, there is no refill.
void ScreenPopupFuel::GetFuelAds() {
    Ref<ScreenPopupFuel> self(this);
    Close();
    AdmobController::Instance()->ShowRewardedVideo({}, [self] {
        if (self) self->AddFuel();
    }, screens::ToastNoVideo, screens::ToastNoVideo);
}

void ScreenPopupFuel::GetMoney() {
    const int cost = _cost;
    Close();
    AdmobController::Instance()->ShowRewardedVideo({}, [cost] {
        if (DataManager::IsAwake()) DataManager::Instance()->AddMoney(cost);
    }, screens::ToastNoVideo, screens::ToastNoVideo);
}

// Runs whichever action the latest Init stored. An empty action is skipped, yet the sound still
// plays unless its clip name is empty.
void ScreenPopupFuel::AddFuel() {
    if (_repairAction) _repairAction();
    if (!_addFuelAudioClip.empty()) SoundBridge::PlaySound(_addFuelAudioClip);
}

// Shared exit of the close button and both offers; without an awake GUIController it does nothing.
void ScreenPopupFuel::Close() {
    if (GUIController::IsAwake()) GUIController::Instance()->HideScreen(*this);
}

}  // namespace game
