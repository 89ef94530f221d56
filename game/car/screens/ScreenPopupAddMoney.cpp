/*
 * Offers a fixed sum of coins in return for watching a rewarded video. Build lays out the popup
 * and hands its buttons and amount label to the component, Awake hooks the two buttons up once,
 * and OnShow reveals the amount. A click on the video button closes the popup first and then asks
 * for the video; the coins are added from the callback passed along with that request, so closing
 * the popup by itself changes no balance.
 */
#include "game/car/screens/ScreenPopupAddMoney.h"

#include "game/ads/AdmobController.h"
#include "game/core/DataManager.h"
#include "game/gui/GUIController.h"
#include "game/missions/screens/ScreenParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {

using screens::Text;

ScreenPopupAddMoney* ScreenPopupAddMoney::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenPopupAddMoney", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Image* scrim = ui::CreateImage(go->GetTransform(), "Scrim", "white", ui::Theme::Scrim);
    ui::RectTransform::Of(scrim->GetGameObject())->StretchFill();
    // Catches the clicks beside the panel, so that they do not reach what lies under the popup.
    scrim->SetRaycastTarget(true);
    ui::Image* body = ui::CreatePanel(go->GetTransform(), "Panel", {900, 580});
    Transform& panel = *body->GetTransform().Parent();
    ui::RectTransform::Of(panel.GetGameObject())->PlaceAt(ui::Anchor::Center, {0, 30}, {900, 580});
    // The Scale effect chosen below gets this transform; a centred pivot keeps the panel growing
    // about its own middle.
    ui::RectTransform::Of(panel.GetGameObject())->SetPivot({0.5f, 0.5f});

    ui::Image* badge = ui::CreateImage(panel, "Badge", "circle", ui::Theme::Gold);
    badge->SetGradient(ui::Theme::Accent);
    ui::RectTransform::Of(badge->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, -80}, {170, 170});
    ui::Image* badgeIcon = ui::CreateImage(badge->GetTransform(), "Icon", "coin", ui::Theme::TextLight);
    ui::RectTransform::Of(badgeIcon->GetGameObject())->StretchFill(34, 34, 34, 34);

    // The rows are stacked by hand from the top edge: title 105 to 195, message 200 to 300, reward
    // pill 310 to 400. A taller row means moving those below it.
    ui::Label* title = ui::CreateLabel(panel, "Title", Text("free_coins_title"), ui::Theme::TitleSize);
    title->SetBold(true);
    screens::FitOneLine(*title, 36, ui::Theme::TitleSize);
    ui::RectTransform::Of(title->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 105}, {780, 90});
    ui::Label* message = ui::CreateLabel(panel, "Message", Text("free_coins_message"), ui::Theme::BodySize, ui::Theme::TextMuted);
    message->SetWrap(ui::TextWrap::Wrap);
    ui::RectTransform::Of(message->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 200}, {760, 100});
    ui::Button* close = ui::CreateButton(panel, "Close", "", "close", ui::ButtonStyle::Round(ui::Theme::Danger, ui::Rgb(0xB8323A)));
    ui::RectTransform::Of(close->GetGameObject())->PlaceAt(ui::Anchor::TopRight, {-40, 40}, {96, 96});

    GameObject* reward = screens::CreatePill(panel, "Reward", ui::Anchor::Top, {0, 310}, {320, 90}, ui::Theme::PanelInset);
    ui::Image* coin = ui::CreateImage(reward->GetTransform(), "Coin", "coin", ui::Theme::Gold);
    ui::RectTransform::Of(coin->GetGameObject())->PlaceAt(ui::Anchor::Left, {30, 0}, {60, 60});
    ui::Label* amount = screens::CreateFigure(reward->GetTransform(), "Amount", "", 56, ui::Theme::Gold, ui::TextAlignment::MiddleCenter);
    ui::RectTransform::Of(amount->GetGameObject())->StretchFill(80, 0, 20, 0);

    ui::Button* get = ui::CreateButton(panel, "GetMoney", Text("watch_video"), "play", ui::ButtonStyle::Success());
    ui::RectTransform::Of(get->GetGameObject())->PlaceAt(ui::Anchor::Bottom, {0, -50}, {480, 110});

    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenPopupAddMoney>();
    screen->guiLayer = ScreenLayer::Popup;
    screen->appearEffect = EffectType::Scale;
    screen->panelScreenTransform = ui::RectTransform::Of(panel.GetGameObject());
    // Awake looks at these three fields a single time. If it ran while they were still null, it
    // would set _wired and the buttons would stay without listeners.
    screen->_closeButton = close;
    screen->_getMoneyButton = get;
    screen->_addMoneyText = amount;
    return screen;
}

void ScreenPopupAddMoney::Awake() {
    // AddListener appends, so a second pass would make one click act twice.
    if (_wired) return;
    _wired = true;
    Ref<ScreenPopupAddMoney> self(this);
    if (ui::Button* b = _closeButton.Get()) b->OnClick().AddListener([self] {
        if (!self) return;
        screens::Click(self->_buttonClickAudioClip);
        self->Close();
    });
    if (ui::Button* b = _getMoneyButton.Get()) b->OnClick().AddListener([self] {
        if (!self) return;
        screens::Click(self->_buttonClickAudioClip);
        self->GetMoney();
    });
    if (ui::Label* l = _addMoneyText.Get()) {
        l->SetText(std::to_string(_addMoney));
        // Hidden until OnShow. The text is written just here, so a different _addMoney has to be
        // set before Awake for the label to match the sum paid.
        l->GetGameObject().SetActive(false);
    }
}

void ScreenPopupAddMoney::OnShow() {
    if (ui::Label* l = _addMoneyText.Get()) l->GetGameObject().SetActive(true);
}

// Copies the sum before closing, so the callback works from its own value and does not depend on
// the popup still existing when it runs.
void ScreenPopupAddMoney::GetMoney() {
    const int amount = _addMoney;
    Close();
    AdmobController::Instance()->ShowRewardedVideo({}, [amount] {
        // Checked here and not before the request, because the callback can run much later; with
        // no DataManager awake nothing is added.
        if (DataManager::IsAwake()) DataManager::Instance()->AddMoney(amount);
    }, screens::ToastNoVideo, screens::ToastNoVideo);
}

void ScreenPopupAddMoney::Close() {
    if (GUIController::IsAwake()) GUIController::Instance()->HideScreen(*this);
}

}  // namespace game
