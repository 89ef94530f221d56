/*
 * Runs the menu's bottom bar: five main buttons, a badge for unclaimed quest rewards and a career
 * progress panel. Build creates the widgets and stores handles to them, Awake connects the
 * buttons, Start subscribes to quest updates, and OnShow refreshes the sign-in title and starts a
 * sign-in. A press on a section button passes the debounce, hides the open sections, moves or
 * clears the highlight and asks the GUIController for the new screen. The highlight remembers the
 * last button with its original sprite and colour, so it has to be restored before another one is
 * saved.
 */
#include "game/gui/ScreenBottom.h"

#include <utility>

#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/MainMenuGame.h"
#include "game/core/SoundBridge.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenTop.h"
#include "game/gui/VUIAnimator.h"
#include "game/localization/DTextSource.h"
#include "game/missions/MissionController.h"
#include "game/missions/screens/ScreenLobbyCareer.h"
#include "game/missions/screens/ScreenLobbyFreeRide.h"
#include "game/quests/DailyQuestManager.h"
#include "game/quests/ScreenDailyQuest.h"
#include "game/car/screens/ScreenCars.h"
#include "game/services/GameServiceManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Widgets.h"

namespace game {
namespace {

std::string Text(const std::string& key) { return DLocalizationManager::Instance()->GetLocalText(key); }

// Null until the manager is awake; callers test the result, so a press before then opens no
// screen.
GUIController* Gui() { return GUIController::IsAwake() ? GUIController::Instance() : nullptr; }

// State 0 drops the panel below the screen edge, state 1 brings it back where it was built.
VUIAnimator* SlideAnimator(GameObject& go, glm::vec2 hiddenOffset) {
    // The home position is read at this moment, so the panel must be placed before the call. The
    // offset has to clear the panel's height: the buttons panel is 210 high and moves by 260,
    // while the progress panel is 110 high, stands 30 above the edge and moves by 320.
    auto* a = go.AddComponent<VUIAnimator>();
    const glm::vec2 home = ui::RectTransform::Of(go)->AnchoredPosition();
    VUIAnimator::State hidden;
    hidden.pos = home + hiddenOffset;
    hidden.time = 0.2f;
    hidden.ease = tween::Ease::InQuad;
    hidden.active = false;
    VUIAnimator::State shown;
    shown.pos = home;
    shown.time = 0.25f;
    shown.ease = tween::Ease::OutBack;
    // The order is a contract: ShowButtons and ShowProgress pass 0 for hidden and 1 for shown as
    // indexes into this list.
    a->stateList = {hidden, shown};
    return a;
}

// A main button: the icon above, the title below (a rich label, so the sign-in title can carry
// colour tags).
ui::Button* MainButton(Transform& parent, const std::string& name, const std::string& title, const std::string& icon,
                       const ui::ButtonStyle& style, float x, float width, ui::RichLabel** titleOut = nullptr) {
    // The button's own text stays empty because the title is a separate rich label. Its name,
    // "Title", is what TitleOf searches for, so the two must change together.
    ui::Button* b = ui::CreateButton(parent, name, "", icon, style);
    b->SetPressScale(0.94f);
    ui::RectTransform::Of(b->GetGameObject())->PlaceAt(ui::Anchor::Bottom, {x, -24}, {width, 150});
    if (Transform* iconT = b->GetTransform().Find("Icon")) {
        auto* rt = ui::RectTransform::Of(iconT->GetGameObject());
        // Anchor and pivot sit at the top centre, so the 64 high icon covers 14 to 78 from the
        // top. The title's top inset of 84 then starts just below it, leaving 56 of the button's
        // 150 for text after the bottom inset of 10.
        rt->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rt->SetPivot({0.5f, 0.0f});
        rt->SetAnchoredPosition({0.0f, 14.0f});
        rt->SetSizeDelta({64.0f, 64.0f});
    }
    ui::RichLabel* label = ui::CreateRichLabel(b->GetTransform(), "Title", title, 34.0f, ui::Theme::TextLight);
    label->SetBold(true);
    label->SetBestFit(true, 20.0f, 34.0f);
    label->SetShadow(ui::Color(0.0f, 0.0f, 0.0f, 0.25f), {0.0f, 3.0f});
    label->GetRectTransform().StretchFill(12.0f, 84.0f, 12.0f, 10.0f);
    if (titleOut) *titleOut = label;
    return b;
}

// Returns null when the child or its label is missing, and SetNewSpriteButton then leaves out the
// colour change.
ui::Graphic* TitleOf(ui::Button& button) {
    Transform* t = button.GetTransform().Find("Title");
    return t ? t->GetGameObject().GetComponent<ui::RichLabel>() : nullptr;
}

// Completed career missions over all of them (the menu's catalogue).
std::pair<int, int> CareerCounts() {
    // Either count falls back to 0 while its source is not available, so early callers get 0 of 0
    // rather than a failure.
    const MissionController* missions = MainMenuGame::IsAwake() ? MainMenuGame::Instance()->GetMissionController() : nullptr;
    const int all = missions ? missions->GetCountMission() : 0;
    const int done = DataManager::IsAwake() ? DataManager::Instance()->GetCountCompletedMission() : 0;
    return {done, all};
}

// The image whose sprite marks the selected button; null if the button has no such child, in which
// case the sprite swap is skipped.
ui::Image* FaceOf(ui::Button& button) {
    Transform* t = button.GetTransform().Find("Face");
    return t ? t->GetGameObject().GetComponent<ui::Image>() : nullptr;
}

}  // namespace

// Creates the bar inactive and returns it; the caller has to register it with the GUIController,
// as BuildMenuInterface does.
ScreenBottom* ScreenBottom::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenBottom", &parent);
    ui::RectTransform::Of(*go)->StretchFill();

    // The buttons panel along the bottom edge.
    GameObject* buttons = ui::CreateUiObject("ButtonsPanel", &go->GetTransform());
    ui::RectTransform::Of(*buttons)->PlaceAt(ui::Anchor::Bottom, {0, 0}, {1560, 210});
    ui::Image* strip = ui::CreateImage(buttons->GetTransform(), "Strip", "rounded:40", ui::Rgba(0x0E1626D0));
    // The negative bottom inset stretches the strip 40 past the panel, so its lower rounded
    // corners lie below the screen edge and only the upper ones show.
    strip->GetRectTransform().StretchFill(0, 10, 0, -40);
    const ui::ButtonStyle small = ui::ButtonStyle::Secondary();
    ui::ButtonStyle big = ui::ButtonStyle::Primary();
    ui::ButtonStyle ride = ui::ButtonStyle::Success();
    // Positions are button centres measured from the middle of the panel, chosen for equal gaps of
    // 24. Cars spans -758 to -498, Career -474 to -154, FreeRide -130 to 190, DailyQuest 214 to
    // 474 and Achievements 498 to 758, within the panel's half width of 780. A change to one width
    // means moving its neighbours.
    ui::Button* cars = MainButton(buttons->GetTransform(), "Cars", Text("garage"), "car", small, -628, 260);
    ui::Button* career = MainButton(buttons->GetTransform(), "Career", Text("career"), "trophy", big, -314, 320);
    ui::Button* freeRide = MainButton(buttons->GetTransform(), "FreeRide", Text("free_ride"), "wheel", ride, 30, 320);
    ui::Button* quests = MainButton(buttons->GetTransform(), "DailyQuest", Text("daily_quests"), "check", small, 344, 260);
    // Only this title is kept, because UpdateTitleConnect rewrites it whenever the sign-in state
    // is checked.
    ui::RichLabel* connectTitle = nullptr;
    ui::Button* achievements =
        MainButton(buttons->GetTransform(), "Achievements", Text("SingIn"), "star", small, 628, 260, &connectTitle);
    // The alert: a small badge on the daily-quest button while rewards wait.
    ui::Image* alert = ui::CreateImage(quests->GetTransform(), "Alert", "circle", ui::Theme::Danger);
    // The badge overlaps the button's corner, so it must not take presses meant for the button.
    alert->SetRaycastTarget(false);
    alert->GetRectTransform().PlaceAt(ui::Anchor::TopRight, {-14, 14}, {40, 40});
    ui::Label* bang = ui::CreateLabel(alert->GetTransform(), "Mark", "!", 30.0f, ui::Theme::TextLight);
    bang->SetBold(true);
    bang->GetRectTransform().StretchFill();
    // Hidden until UpdateAlert finds a completed quest whose reward is unclaimed.
    alert->GetGameObject().SetActive(false);

    // The career progress above the buttons: completed missions of the whole career.
    GameObject* progress = ui::CreateUiObject("ProgressPanel", &go->GetTransform());
    // The panel stands in the same strip of the screen as the 210 high buttons panel, so the two
    // take turns: OnCareerButton slides the buttons out as it brings this one in.
    ui::RectTransform::Of(*progress)->PlaceAt(ui::Anchor::Bottom, {0, -30}, {900, 110});
    ui::Image* progressBack = ui::CreateImage(progress->GetTransform(), "Back", "rounded:40", ui::Rgba(0x101828D8));
    progressBack->GetRectTransform().StretchFill();
    ui::Label* progressTitle = ui::CreateLabel(progress->GetTransform(), "Title", Text("career_progress"), 30.0f,
                                               ui::Theme::TextMuted, ui::TextAlignment::MiddleLeft);
    progressTitle->SetBestFit(true, 18.0f, 30.0f);
    progressTitle->GetRectTransform().PlaceAt(ui::Anchor::Left, {40, -22}, {560, 44});
    ui::RichLabel* progressText = ui::CreateRichLabel(progress->GetTransform(), "Count", "", 34.0f, ui::Theme::Gold,
                                                      ui::TextAlignment::MiddleRight);
    progressText->SetBold(true);
    progressText->GetRectTransform().PlaceAt(ui::Anchor::Right, {-40, -22}, {240, 44});
    ui::Slider* bar = ui::CreateSlider(progress->GetTransform(), "Bar", ui::Theme::Gold);
    // The slider is used purely as a gauge: it takes no input and its handle is switched off
    // below.
    bar->SetInteractable(false);
    bar->GetGameObject().GetComponent<ui::RectTransform>()->PlaceAt(ui::Anchor::Bottom, {0, -6}, {820, 44});
    if (Transform* handle = bar->GetTransform().Find("Handle Area")) handle->GetGameObject().SetActive(false);
    // A light track, so the share still to go reads against the dark panel.
    if (Transform* track = bar->GetTransform().Find("Track")) {
        if (auto* image = track->GetGameObject().GetComponent<ui::Image>()) image->SetColor(ui::Rgba(0xFFFFFF2E));
    }

    // The animators take their element when first enabled: add them while everything is active.
    VUIAnimator* buttonsAnimator = SlideAnimator(*buttons, {0.0f, 260.0f});
    VUIAnimator* progressAnimator = SlideAnimator(*progress, {0.0f, 320.0f});
    // Starts switched off, and only after its animator has been added; ShowProgress brings it in
    // later.
    progress->SetActive(false);
    go->SetActive(false);

    // Awake wires just the buttons whose handles are set, so these fields must be filled before it
    // runs. That is why the object is already inactive when the component is added.
    auto* screen = go->AddComponent<ScreenBottom>();
    screen->guiLayer = ScreenLayer::Bottom;
    screen->_achievementsButton = achievements;
    screen->_titleButtonConnect = connectTitle;
    screen->_dailyQuestButton = quests;
    screen->_dailyQuestAlert = alert;
    screen->_carsButton = cars;
    screen->_freeRideButton = freeRide;
    screen->_careerButton = career;
    screen->_progressText = progressText;
    screen->_progressSlider = bar;
    screen->_buttonsPanelAnimator = buttonsAnimator;
    screen->_progressPanelAnimator = progressAnimator;
    return screen;
}

// The flag keeps a repeated call from adding the listeners twice, which would run each handler two
// times per press.
void ScreenBottom::Awake() {
    if (_wired) return;
    _wired = true;
    Ref<ScreenBottom> self(this);
    // Takes a member function so one helper serves all five buttons. The listener holds a Ref and
    // tests it, so a press after the screen is gone does nothing, and a missing button is skipped.
    auto wire = [self](const Ref<ui::Button>& button, void (ScreenBottom::*action)()) {
        if (ui::Button* b = button.Get()) b->OnClick().AddListener([self, action] {
            if (self) (self.Get()->*action)();
        });
    };
    wire(_achievementsButton, &ScreenBottom::OnAchievementsButton);
    wire(_dailyQuestButton, &ScreenBottom::OnDailyQuestButton);
    wire(_carsButton, &ScreenBottom::OnCarsButton);
    wire(_freeRideButton, &ScreenBottom::OnFreeRideButton);
    wire(_careerButton, &ScreenBottom::OnCareerButton);
}

// Subscribes at most once. Without a quest manager the flag stays false, so a later call can still
// subscribe, and the badge is brought up to date in either case.
void ScreenBottom::Start() {
    if (_subscribed) return;
    DailyQuestManager* quests = MainMenuGame::IsAwake() ? MainMenuGame::Instance()->GetDailyQuestManager() : nullptr;
    if (quests) {
        Ref<ScreenBottom> self(this);
        quests->QuestsUpdatedAction.emplace_back([self] {
            if (self) self->UpdateAlert();
        });
        _subscribed = true;
    }
    UpdateAlert();
}

// Nothing is unsubscribed here: the quest handler stays in the manager's list and tests its Ref
// before touching the screen.
void ScreenBottom::OnDestroy() {}

// The title, buttons and focus are handled before the GameManager check, so the bar is usable even
// when no sign-in can be started.
void ScreenBottom::OnShow() {
    UpdateTitleConnect();
    // A lobby or the settings pushed in the frame the bar came keeps the buttons away.
    if (!GUIController::IsAwake() || GUIController::Instance()->CountScreenInStack() == 0) ShowButtons(true);
    // Back from a race by keyboard or pad: the career button takes the focus.
    ui::EventSystem* events = ui::EventSystem::Current();
    if (events && events->KeyboardNavigating() && _careerButton) events->SetFocus(_careerButton.Get());
    if (!GameManager::IsAwake()) return;
    Ref<ScreenBottom> self(this);
    auto onResult = [self](bool signedIn) {
        if (self) self->SetSignInResult(signedIn);
    };
    SettingsStore& settings = SettingsStore::Get();
    // The stored key tells a first show from later ones. The first passes false and writes the key
    // straight after the call, whatever the sign-in result; later shows pass true.
    if (settings.HasKey("singIn")) {
        GameManager::Instance()->SingInService(onResult, true);
    } else {
        Log::Info("auto singIn");
        GameManager::Instance()->SingInService(onResult, false);
        settings.SetInt("singIn", 1);
        settings.Save();
    }
}

// The result itself is ignored: the title is read again from the service manager, so it follows
// the same state that OnAchievementsButton checks.
void ScreenBottom::SetSignInResult(bool) { UpdateTitleConnect(); }

void ScreenBottom::UpdateTitleConnect() {
    ui::RichLabel* title = _titleButtonConnect.Get();
    if (!title) return;
    // A service manager that is not awake counts as signed out, which gives the connect title.
    const bool signedIn = GameServiceManager::IsAwake() && GameServiceManager::Instance()->IsAutheticated();
    title->SetText(Text(signedIn ? keyGPG : keyConnect));
}

// Compares two totals instead of checking quest by quest. With 3 completed and 2 claimed, 2 < 3
// shows the badge; at 3 and 3, or with no quests at all, it is hidden. This relies on a claimed
// quest also being marked completed, since otherwise it would cancel out one that still waits.
// While the data manager is not awake the badge keeps its last state.
void ScreenBottom::UpdateAlert() {
    ui::Image* alert = _dailyQuestAlert.Get();
    if (!alert || !DataManager::IsAwake()) return;
    int completed = 0;
    int rewarded = 0;
    for (const DailyQuestInfo& q : DataManager::Instance()->PlayerData().DailyQuestInfoObject.DailyQuestInfos()) {
        completed += q.isCompleted ? 1 : 0;
        rewarded += q.isRewardClaimed ? 1 : 0;
    }
    alert->GetGameObject().SetActive(rewarded < completed);
}

// An empty clip name means the buttons are silent.
void ScreenBottom::Click() const {
    if (!_buttonClickAudioClip.empty()) SoundBridge::PlayUISound(_buttonClickAudioClip);
}

// Returns true when the press may go ahead. One flag serves all four section buttons, so a quick
// press on a second one is dropped too, without a sound. The achievements button does not go
// through here.
bool ScreenBottom::Debounce() {
    if (_isButtonClicked) return false;
    _isButtonClicked = true;
    StartRoutine(ClearDebounce());
    Click();
    return true;
}

// Reopens the gate after kDebounceSeconds; until then every call to Debounce returns false.
Routine ScreenBottom::ClearDebounce() {
    co_await WaitSeconds(kDebounceSeconds);
    _isButtonClicked = false;
}

void ScreenBottom::ShowButtons(bool isShow) {
    if (VUIAnimator* a = _buttonsPanelAnimator.Get()) a->SetState(isShow ? 1 : 0);
}

// The share of missions done, for example 12 of 48 gives 0.25. The cast comes before the division
// because integer division would give 0 for any unfinished career, and an empty catalogue gives 0
// instead of dividing by zero.
float ScreenBottom::ProgressValue() const {
    const auto [done, all] = CareerCounts();
    return all > 0 ? static_cast<float>(done) / static_cast<float>(all) : 0.0f;
}

// Hiding returns early, so the old figures stay on the panel while it slides out. Showing reads
// the counts afresh each time, so 12 of 48 missions appear as "12/48" with the bar at a quarter.
void ScreenBottom::ShowProgress(bool isShow) {
    if (VUIAnimator* a = _progressPanelAnimator.Get()) a->SetState(isShow ? 1 : 0);
    if (!isShow) return;
    const auto [done, all] = CareerCounts();
    _progressLabel = std::to_string(done) + "/" + std::to_string(all);
    if (ui::Slider* s = _progressSlider.Get()) s->SetValueWithoutNotify(ProgressValue());
    if (ui::RichLabel* l = _progressText.Get()) l->SetText(_progressLabel);
}

// Moves the highlight to the given button, or just clears it when given null. The previous button
// is restored first: if the same button were passed twice, saving before restoring would record
// the selected sprite and colour as its originals. After null the last button stays remembered,
// and the next call writes the same saved values to it again.
void ScreenBottom::SetNewSpriteButton(ui::Button* button) {
    if (ui::Button* last = _lastButton.Get()) {
        if (ui::Image* face = FaceOf(*last)) face->SetSprite(_lastSprite);
        if (ui::Graphic* title = TitleOf(*last)) title->SetColor(_lastColor);
        last->SetInteractable(true);
    }
    if (!button) return;
    _lastButton = button;
    if (ui::Image* face = FaceOf(*button)) {
        _lastSprite = face->Sprite();
        face->SetSprite(_selectSprite);
    }
    if (ui::Graphic* title = TitleOf(*button)) {
        _lastColor = title->GetColor();
        title->SetColor(_selectColor);
    }
    // Selected, not disabled: keep its colours while it cannot be pressed.
    ui::ColorBlock colors = button->Colors();
    colors.disabled = colors.normal;
    button->SetColors(colors);
    // Blocks a second press on the section already open; the next call makes the button
    // interactable again through _lastButton.
    button->SetInteractable(false);
}

// Called by every section button before it opens its own screen, so sections replace one another.
// It names all four without asking which is open, so a new section has to be added here as well.
void ScreenBottom::HideScreens() {
    GUIController* gui = Gui();
    if (!gui) return;
    gui->HideScreen<ScreenCars>();
    gui->HideScreen<ScreenLobbyFreeRide>();
    gui->HideScreen<ScreenLobbyCareer>();
    gui->HideScreen<ScreenDailyQuest>();
}

// The career lobby is pushed on the manager's stack and takes the place of the buttons, so they
// slide out and the highlight is cleared. This is the only handler that brings in the progress
// panel.
void ScreenBottom::OnCareerButton() {
    if (!Debounce()) return;
    HideScreens();
    ShowButtons(false);
    ShowProgress(true);
    SetNewSpriteButton(nullptr);
    if (GUIController* gui = Gui()) {
        gui->PushScreen<ScreenLobbyCareer>(false);
        if (ScreenTop* top = gui->FoundScreen<ScreenTop>()) top->Init();
    }
}

// Follows the same steps as the career button, but leaves the progress panel alone because its
// counts concern career missions only.
void ScreenBottom::OnFreeRideButton() {
    if (!Debounce()) return;
    HideScreens();
    ShowButtons(false);
    SetNewSpriteButton(nullptr);
    if (GUIController* gui = Gui()) {
        gui->PushScreen<ScreenLobbyFreeRide>(false);
        if (ScreenTop* top = gui->FoundScreen<ScreenTop>()) top->Init();
    }
}

// The garage is shown rather than pushed, and the buttons stay in place, so the highlight marks
// the open section and the player can switch straight to another.
void ScreenBottom::OnCarsButton() {
    if (!Debounce()) return;
    HideScreens();
    SetNewSpriteButton(_carsButton.Get());
    if (GUIController* gui = Gui()) gui->ShowScreen<ScreenCars>(false);
}

// Works like the garage button: the bar stays visible and the highlight moves here.
void ScreenBottom::OnDailyQuestButton() {
    if (!Debounce()) return;
    HideScreens();
    SetNewSpriteButton(_dailyQuestButton.Get());
    if (GUIController* gui = Gui()) gui->ShowScreen<ScreenDailyQuest>(false);
}

// Opens no menu section, so it leaves the highlight and the open screens as they are. When signed
// in it shows the achievements; otherwise it starts a sign-in whose callback only refreshes the
// title.
void ScreenBottom::OnAchievementsButton() {
    Click();
    if (!GameManager::IsAwake()) return;
    if (GameServiceManager::IsAwake() && GameServiceManager::Instance()->IsAutheticated()) {
        GameManager::Instance()->ShowAchievements();
        return;
    }
    Ref<ScreenBottom> self(this);
    GameManager::Instance()->SingInService(
        [self](bool signedIn) {
            if (self) self->SetSignInResult(signedIn);
        },
        false);
}

}  // namespace game
