/*
 * Builds the menu's top bar in code and keeps its buttons in step with the screen stack. Build
 * lays out the widgets, gives their references to a ScreenTop component and returns it on an
 * inactive object; Awake connects the buttons to their actions. The stack in GUIController decides
 * the look: Init reads its count and sets both animators and the title, so the methods here that
 * push or pop call Init afterwards. Money and experience are left to two viewer members, refreshed
 * from Update.
 */
#include "game/gui/ScreenTop.h"

#include "game/ads/AdmobController.h"
#include "game/car/screens/ScreenCars.h"
#include "game/car/screens/ScreenPopupAddMoney.h"
#include "game/core/SoundBridge.h"
#include "game/gui/ScreenBottom.h"
#include "game/gui/ScreenPopupQuit.h"
#include "game/localization/DTextSource.h"
#include "game/missions/screens/ScreenParts.h"
#include "game/quests/ScreenDailyQuest.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenSetting.h"
#include "game/gui/VUIAnimator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {
namespace {

// State 0 hides the button (shrinks it away), state 1 shows it.
VUIAnimator* ShowHideAnimator(GameObject& go) {
    auto* a = go.AddComponent<VUIAnimator>();
    VUIAnimator::State hidden;
    hidden.scale = glm::vec3(0.0f);
    // Both positions derive from where the element stands now, so it must be placed before this
    // call: shown is that spot, hidden the same spot with y lower by 40.
    hidden.pos = ui::RectTransform::Of(go)->AnchoredPosition() + glm::vec2(0.0f, -40.0f);
    hidden.time = 0.15f;
    // The animator deactivates the element only once its move to this state has ended, so the
    // shrinking stays visible for its 0.15 seconds.
    hidden.active = false;
    VUIAnimator::State shown;
    shown.scale = glm::vec3(1.0f);
    shown.pos = ui::RectTransform::Of(go)->AnchoredPosition();
    shown.time = 0.2f;
    shown.ease = tween::Ease::OutBack;
    // The order gives the indexes that Init passes to SetState.
    a->stateList = {hidden, shown};
    return a;
}

}  // namespace

ScreenTop* ScreenTop::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenTop", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Button* settings =
        ui::CreateButton(go->GetTransform(), "Settings", "", "gear", ui::ButtonStyle::Round(ui::Theme::Secondary, ui::Theme::SecondaryDeep));
    ui::RectTransform::Of(settings->GetGameObject())->PlaceAt(ui::Anchor::TopRight, {-40, 36}, {110, 110});
    ui::Button* back =
        ui::CreateButton(go->GetTransform(), "Back", "", "arrow_left", ui::ButtonStyle::Round(ui::Theme::Secondary, ui::Theme::SecondaryDeep));
    ui::RectTransform::Of(back->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {40, 36}, {110, 110});
    // The experience gauge: rank icon, level, bar with the points of this level, next level.
    GameObject* gauge = ui::CreateUiObject("Experience", &go->GetTransform());
    ui::RectTransform::Of(*gauge)->PlaceAt(ui::Anchor::Top, {0, 36}, {640, 110});
    ui::Image* gaugeBack = ui::CreateImage(gauge->GetTransform(), "Back", "rounded:40", ui::Rgba(0x101828C8));
    ui::RectTransform::Of(gaugeBack->GetGameObject())->StretchFill();
    ui::Image* rank = ui::CreateImage(gauge->GetTransform(), "RankIcon", "star", ui::Theme::Gold);
    ui::RectTransform::Of(rank->GetGameObject())->PlaceAt(ui::Anchor::Left, {20, 0}, {80, 80});
    ui::Image* nextRank = ui::CreateImage(gauge->GetTransform(), "NextRankIcon", "star", ui::Theme::Gold);
    ui::RectTransform::Of(nextRank->GetGameObject())->PlaceAt(ui::Anchor::Right, {-24, 0}, {60, 60});
    ui::Label* level = ui::CreateLabel(gauge->GetTransform(), "Level", "", 32.0f, ui::Theme::TextLight,
                                       ui::TextAlignment::MiddleLeft);
    // The rank icon ends at 20 + 80 = 100, so text at 116 leaves a gap of 16. On the right the
    // other icon takes 24 + 60 = 84, and the text starts 96 in.
    ui::RectTransform::Of(level->GetGameObject())->PlaceAt(ui::Anchor::Left, {116, -20}, {200, 40});
    ui::Label* next = ui::CreateLabel(gauge->GetTransform(), "NextLevel", "", 26.0f, ui::Theme::TextMuted,
                                      ui::TextAlignment::MiddleRight);
    ui::RectTransform::Of(next->GetGameObject())->PlaceAt(ui::Anchor::Right, {-96, -20}, {170, 40});
    ui::Label* points = ui::CreateLabel(gauge->GetTransform(), "Points", "", 26.0f, ui::Theme::Gold);
    ui::RectTransform::Of(points->GetGameObject())->PlaceAt(ui::Anchor::Center, {30, -20}, {140, 40});
    ui::Slider* bar = ui::CreateSlider(gauge->GetTransform(), "Bar", ui::Theme::Gold);
    // The slider serves as a gauge, so the player must not drag it; its handle is switched off
    // below if it has one.
    bar->SetInteractable(false);
    ui::RectTransform::Of(bar->GetGameObject())->PlaceAt(ui::Anchor::Center, {6, 26}, {400, 40});
    if (Transform* handle = bar->GetTransform().Find("Handle Area")) handle->GetGameObject().SetActive(false);
    // Top left, after the back button: money and the add-money button.
    GameObject* money = ui::CreateUiObject("Money", &go->GetTransform());
    // The back button covers 40 to 150 across, so 172 leaves a gap of 22. Downwards, 47 + 44 = 91
    // matches the button's middle, 36 + 55.
    ui::RectTransform::Of(*money)->PlaceAt(ui::Anchor::TopLeft, {172, 47}, {330, 88});
    ui::Image* moneyBack = ui::CreateImage(money->GetTransform(), "Back", "rounded:44", ui::Rgba(0x101828C8));
    ui::RectTransform::Of(moneyBack->GetGameObject())->StretchFill();
    ui::Image* coin = ui::CreateImage(money->GetTransform(), "Coin", "coin", ui::Theme::Gold);
    ui::RectTransform::Of(coin->GetGameObject())->PlaceAt(ui::Anchor::Left, {16, 0}, {58, 58});
    ui::Label* moneyText = ui::CreateLabel(money->GetTransform(), "Amount", "0", 44.0f, ui::Theme::TextLight,
                                           ui::TextAlignment::MiddleLeft);
    moneyText->SetBold(true);
    moneyText->SetBestFit(true, 26.0f, 44.0f);
    // The insets keep the amount clear of the coin, which ends at 16 + 58 = 74, and of the add
    // button, which takes 10 + 68 = 78 on the right. That leaves 330 - 86 - 88 = 156, and best fit
    // shrinks longer amounts.
    ui::RectTransform::Of(moneyText->GetGameObject())->StretchFill(86, 0, 88, 0);
    ui::Button* addMoney = ui::CreateButton(money->GetTransform(), "AddMoney", "", "plus",
                                            ui::ButtonStyle::Round(ui::Theme::Success, ui::Rgb(0x24A152), 68));
    ui::RectTransform::Of(addMoney->GetGameObject())->PlaceAt(ui::Anchor::Right, {-10, 0}, {68, 68});

    // The game's name, drawn in type: a slanted accent stripe under bold letters.
    GameObject* title = ui::CreateUiObject("Title", &go->GetTransform());
    ui::RectTransform::Of(*title)->PlaceAt(ui::Anchor::TopLeft, {90, 230}, {760, 230});
    ui::Image* stripe = ui::CreateImage(title->GetTransform(), "Stripe", "rounded:14", ui::Theme::Accent);
    stripe->SetGradient(ui::Theme::AccentDeep);
    stripe->SetRaycastTarget(false);
    ui::RectTransform::Of(stripe->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {10, 150}, {560, 30});
    stripe->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -3.0f});
    ui::Label* name = ui::CreateLabel(title->GetTransform(), "Name", "ZARVIC", 150.0f, ui::Theme::TextLight,
                                      ui::TextAlignment::MiddleLeft);
    name->SetBold(true);
    screens::FitOneLine(*name, 80.0f, 150.0f);
    name->SetShadow(ui::Rgba(0xE8590CFF), {7.0f, 7.0f});
    ui::RectTransform::Of(name->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {0, 0}, {760, 170});
    // The text is looked up once, while the bar is built.
    ui::Label* tagline = ui::CreateLabel(title->GetTransform(), "Tagline",
                                         DLocalizationManager::Instance()->GetLocalText("tagline"), 36.0f,
                                         ui::Theme::TextLight, ui::TextAlignment::MiddleLeft);
    tagline->SetBestFit(true, 22.0f, 36.0f);
    tagline->SetShadow(ui::Rgba(0x00000080), {0.0f, 3.0f});
    ui::RectTransform::Of(tagline->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {14, 186}, {620, 44});

    // The animators take their element when first enabled: add them while everything is active.
    VUIAnimator* settingsAnimator = ShowHideAnimator(settings->GetGameObject());
    // This must precede hiding the button, because the first OnEnable also resets the state to 0.
    // If that happened only when SetState(1) activates the button, the finished move would read
    // state 0 and hide it again.
    VUIAnimator* backAnimator = ShowHideAnimator(back->GetGameObject());
    back->GetGameObject().SetActive(false);
    go->SetActive(false);
    // Awake wires only the buttons it finds set, so the references below must be in place before
    // it runs.
    auto* screen = go->AddComponent<ScreenTop>();
    screen->guiLayer = ScreenLayer::Top;
    screen->_settingButton = settings;
    screen->_backButton = back;
    screen->_settingButtonAnimator = settingsAnimator;
    screen->_backButtonAnimator = backAnimator;
    screen->_addMoneyButton = addMoney;
    screen->_title = title;
    screen->_moneyViewer._moneyText = moneyText;
    screen->_experienceViewer._currentLevel = level;
    screen->_experienceViewer._nextLevel = next;
    screen->_experienceViewer._expText = points;
    screen->_experienceViewer._expSlider = bar;
    screen->_experienceViewer._currentRankIcon = rank;
    screen->_experienceViewer._nextRankIcon = nextRank;
    return screen;
}

// An empty clip name makes the presses silent.
void ScreenTop::Click() const {
    if (!_buttonClickAudioClip.empty()) SoundBridge::PlayUISound(_buttonClickAudioClip);
}

void ScreenTop::Awake() {
    // A second pass would add the listeners again, and one press would then run its action twice.
    if (_wired) return;
    _wired = true;
    // The listeners are stored in the buttons, so each one tests this handle before it touches the
    // screen.
    Ref<ScreenTop> self(this);
    auto wire = [self](const Ref<ui::Button>& button, void (ScreenTop::*action)()) {
        if (ui::Button* b = button.Get()) b->OnClick().AddListener([self, action] {
            if (!self) return;
            self->Click();
            (self.Get()->*action)();
        });
    };
    wire(_settingButton, &ScreenTop::OpenSettings);
    wire(_backButton, &ScreenTop::HideLastScreen);
    wire(_addMoneyButton, &ScreenTop::AddMoney);
    if (!_moneyStarted) {
        _moneyStarted = true;
        _moneyViewer.Init();
    }
}

void ScreenTop::OnShow() { Init(); }

// Unlike the Init without arguments, this one leaves the buttons and the title alone.
void ScreenTop::Init(ExperienceController* experienceController) { _experienceViewer.Init(experienceController); }

// The screen holds both viewers by value and passes its own frame and destroy calls on to them.
void ScreenTop::Update() {
    _moneyViewer.UpdateMoney();
    _experienceViewer.UpdateExperiences();
}

void ScreenTop::OnDestroy() {
    _moneyViewer.OnDestroy();
    _experienceViewer.OnDestroy();
}

void ScreenTop::Init() {
    // Without a live controller there is no stack to ask, so the bar keeps its present look.
    if (!GUIController::IsAwake()) return;
    GUIController* gui = GUIController::Instance();
    // One stacked screen is enough: a count of 1 gives back state 1, settings state 0 and no
    // title, while a count of 0 gives the reverse.
    const bool stacked = gui->CountScreenInStack() > 0;
    if (VUIAnimator* a = _backButtonAnimator.Get()) a->SetState(stacked ? 1 : 0);
    if (VUIAnimator* a = _settingButtonAnimator.Get()) a->SetState(stacked ? 0 : 1);
    if (GameObject* title = _title.Get()) title->SetActive(!stacked);
}

void ScreenTop::OpenSettings() {
    GUIController* gui = GUIController::Instance();
    // The bottom bar is cleared first so that its screens, buttons and progress do not stay up
    // beside the settings. With no such bar there is nothing to clear.
    if (ScreenBottom* bottom = gui->FoundScreen<ScreenBottom>()) {
        bottom->HideScreens();
        bottom->ShowButtons(false);
        bottom->SetNewSpriteButton(nullptr);
        bottom->ShowProgress(false);
    }
    gui->PushScreen<ScreenSetting>(false);
    // This has to follow the push, since Init reads the stack count.
    Init();
}

void ScreenTop::HideLastScreen() {
    // The ad is asked for before the pop and skipped when no ad controller is awake, so going back
    // does not depend on it.
    if (AdmobController::IsAwake()) AdmobController::Instance()->ShowInterstitial(InterstitialType::Interstitial);
    GUIController::Instance()->PopScreen();
    // Going from 2 screens to 1 keeps the back button; going from 1 to 0 brings back the settings
    // button and the title.
    Init();
}

void ScreenTop::AddMoney() { GUIController::Instance()->ShowScreen<ScreenPopupAddMoney>(false); }

void ScreenTop::BackButton() {
    if (!GUIController::IsAwake()) return;
    GUIController* gui = GUIController::Instance();
    // ScreenCars is asked before ScreenDailyQuest, and the first one showing takes the press, so
    // one press is never handled twice. The casts give both pointers one type for the list.
    for (GUIScreen* side : {static_cast<GUIScreen*>(gui->FoundScreen<ScreenCars>()),
                            static_cast<GUIScreen*>(gui->FoundScreen<ScreenDailyQuest>())}) {
        if (side && side->IsShowed()) {
            side->BackButton();
            return;
        }
    }
    if (gui->CountScreenInStack() > 0) {
        // The on-screen button plays this sound in its listener; Escape bypasses that listener, so
        // the sound is played here.
        Click();
        HideLastScreen();
        return;
    }
    gui->ShowScreen<ScreenPopupQuit>(false);
}

}  // namespace game
