/*
 * Lets the player change volumes, steering scheme, route ribbon and map orientation, and open two
 * web links. Build creates the widgets and copies their pointers into the component; Awake then
 * attaches the listeners and loads the stored values into the controls. Volumes and the steering
 * index go through DataManager, while the ribbon and map choices live in GuidanceSettings. A
 * two-way choice is drawn with two overlapping objects per option, a pressable button and a mark,
 * and the Update methods switch between them. Closing pops the screen stack, and OnHide then
 * restores the menu bars.
 */
#include "game/gui/ScreenSetting.h"

#include <cmath>

#include "game/car/SteeringSettings.h"
#include "game/core/ConfigReader.h"
#include "game/core/DataManager.h"
#include "game/core/SoundBridge.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenBottom.h"
#include "game/gui/ScreenTop.h"
#include "game/localization/DTextSource.h"
#include "game/navigation/GuidanceSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Widgets.h"

namespace game {
namespace {

std::string Text(const std::string& key) { return DLocalizationManager::Instance()->GetLocalText(key); }

// "{0}" in the format replaced by the value.
std::string Format(std::string format, const std::string& value) {
    // Only the first placeholder is replaced, and 3 is the length of "{0}": the format "{0}%" with
    // "75" gives "75%". A format without a placeholder comes back unchanged.
    const auto pos = format.find("{0}");
    if (pos != std::string::npos) format.replace(pos, 3, value);
    return format;
}

}  // namespace

// Lays out the panel from top to bottom, then creates the component and fills its fields. The
// object is made inactive first, and Awake relies on those fields being set.
ScreenSetting* ScreenSetting::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenSetting", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Image* scrim = ui::CreateImage(go->GetTransform(), "Scrim", "white", ui::Theme::Scrim);
    ui::RectTransform::Of(scrim->GetGameObject())->StretchFill();
    ui::Image* body = ui::CreatePanel(go->GetTransform(), "Panel", {1100, 880});
    // The content belongs on the parent of the returned image; the image itself serves as the
    // panel if it has no parent.
    Transform& panel = body->GetTransform().Parent() ? *body->GetTransform().Parent() : body->GetTransform();
    ui::RectTransform::Of(panel.GetGameObject())->PlaceAt(ui::Anchor::Center, {0, 50}, {1100, 880});

    ui::Label* title = ui::CreateLabel(panel, "Title", Text("settings"), ui::Theme::TitleSize);
    ui::RectTransform::Of(title->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 70}, {900, 100});
    ui::Button* close = ui::CreateButton(panel, "Close", "", "close", ui::ButtonStyle::Round(ui::Theme::Danger, ui::Rgb(0xB8323A)));
    ui::RectTransform::Of(close->GetGameObject())->PlaceAt(ui::Anchor::TopRight, {-70, 70}, {96, 96});

    // Creates a volume row and returns its two widgets through the reference parameters. The label
    // starts empty because its text includes the volume, which Awake fills in.
    auto row = [&](const std::string& name, float y, ui::Label*& label, ui::Slider*& slider) {
        label = ui::CreateLabel(panel, name + "Text", "", ui::Theme::BodySize, ui::Theme::TextLight,
                                ui::TextAlignment::MiddleLeft);
        ui::RectTransform::Of(label->GetGameObject())->PlaceAt(ui::Anchor::Top, {-270, y}, {380, 70});
        slider = ui::CreateSlider(panel, name + "Slider");
        ui::RectTransform::Of(slider->GetGameObject())->PlaceAt(ui::Anchor::Top, {190, y}, {520, 44});
    };
    ui::Label* musicText = nullptr;
    ui::Slider* musicSlider = nullptr;
    ui::Label* soundText = nullptr;
    ui::Slider* soundSlider = nullptr;
    row("Music", 190, musicText, musicSlider);
    row("Sound", 275, soundText, soundSlider);

    auto rowLabel = [&](const std::string& name, const std::string& key, float y) {
        ui::Label* label = ui::CreateLabel(panel, name + "Text", Text(key), ui::Theme::BodySize, ui::Theme::TextLight,
                                           ui::TextAlignment::MiddleLeft);
        ui::RectTransform::Of(label->GetGameObject())->PlaceAt(ui::Anchor::Top, {-270, y}, {380, 70});
        // Overflow stops the text from wrapping, so best fit shrinks it towards 26 instead of
        // breaking it over two lines.
        label->SetWrap(ui::TextWrap::Overflow);
        label->SetBestFit(true, 26.0f, ui::Theme::BodySize);
    };
    // One option of a choice: the button to choose it and, over it, the mark shown while it is chosen.
    auto scheme = [&](const std::string& name, const std::string& key, const std::string& icon, float x, float y,
                      ui::Button*& off, GameObject*& on) {
        // The button and its mark get the same position and size, so switching from one to the
        // other does not move anything. Both are created here, and the Update methods later decide
        // which is visible.
        off = ui::CreateButton(panel, name, Text(key), icon, ui::ButtonStyle::Secondary());
        ui::RectTransform::Of(off->GetGameObject())->PlaceAt(ui::Anchor::Top, {x, y}, {250, 90});
        ui::Button* mark = ui::CreateButton(panel, name + "On", Text(key), icon, ui::ButtonStyle::Success());
        // The mark stands for the option already in force, so it must not react to presses.
        mark->SetInteractable(false);
        ui::RectTransform::Of(mark->GetGameObject())->PlaceAt(ui::Anchor::Top, {x, y}, {250, 90});
        on = &mark->GetGameObject();
        // Longer words (and translations) shrink to stay on one line.
        for (ui::Button* b : {off, mark}) {
            if (Transform* t = b->GetTransform().Find("Label")) {
                if (auto* label = t->GetGameObject().GetComponent<ui::Label>()) {
                    label->SetWrap(ui::TextWrap::Overflow);
                    label->SetBestFit(true, 26.0f, ui::Theme::ButtonTextSize);
                }
            }
        }
    };
    rowLabel("Controls", "controls", 360);
    ui::Button* arrow = nullptr;
    ui::Button* wheel = nullptr;
    GameObject* arrowOn = nullptr;
    GameObject* wheelOn = nullptr;
    // The options are centred at x 60 and 330 and are 250 wide, which leaves a gap of 20 between
    // them.
    scheme("Arrows", "arrows", "arrow_left", 60, 360, arrow, arrowOn);
    scheme("Wheel", "wheel", "wheel", 330, 360, wheel, wheelOn);

    rowLabel("Route", "route_on_road", 470);
    ui::Button* ribbonOn = nullptr;
    ui::Button* ribbonOff = nullptr;
    GameObject* ribbonOnMark = nullptr;
    GameObject* ribbonOffMark = nullptr;
    scheme("RouteOn", "setting_on", "check", 60, 470, ribbonOn, ribbonOnMark);
    scheme("RouteOff", "setting_off", "close", 330, 470, ribbonOff, ribbonOffMark);

    rowLabel("Map", "map_view", 580);
    ui::Button* mapRotate = nullptr;
    ui::Button* mapNorth = nullptr;
    GameObject* mapRotateMark = nullptr;
    GameObject* mapNorthMark = nullptr;
    scheme("MapRotate", "map_rotate", "car", 60, 580, mapRotate, mapRotateMark);
    scheme("MapNorth", "map_north_up", "arrow_up", 330, 580, mapNorth, mapNorthMark);

    ui::Button* policy = ui::CreateButton(panel, "Privacy", Text("privacy"), "lock", ui::ButtonStyle::Secondary());
    ui::RectTransform::Of(policy->GetGameObject())->PlaceAt(ui::Anchor::Bottom, {-240, -70}, {440, 96});
    ui::Button* more = ui::CreateButton(panel, "MoreGames", Text("more_games"), "star", ui::ButtonStyle::Primary());
    ui::RectTransform::Of(more->GetGameObject())->PlaceAt(ui::Anchor::Bottom, {240, -70}, {440, 96});

    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenSetting>();
    screen->guiLayer = ScreenLayer::Popup;
    screen->appearEffect = EffectType::Scale;
    screen->panelScreenTransform = ui::RectTransform::Of(panel.GetGameObject());
    screen->_policyButton = policy;
    screen->_otherGameButton = more;
    screen->_arrowButton = arrow;
    screen->_arrowOnButton = arrowOn;
    screen->_wheelButton = wheel;
    screen->_wheelOnButton = wheelOn;
    screen->_ribbonOnButton = ribbonOn;
    screen->_ribbonOnMark = ribbonOnMark;
    screen->_ribbonOffButton = ribbonOff;
    screen->_ribbonOffMark = ribbonOffMark;
    screen->_mapRotateButton = mapRotate;
    screen->_mapRotateMark = mapRotateMark;
    screen->_mapNorthButton = mapNorth;
    screen->_mapNorthMark = mapNorthMark;
    screen->_closeButton = close;
    screen->_musicText = musicText;
    screen->_musicSlider = musicSlider;
    screen->_soundText = soundText;
    screen->_soundSlider = soundSlider;
    // The links are optional configuration. If it cannot be loaded, the screen keeps the URLs it
    // was constructed with, and a link button whose URL is empty only plays its click.
    if (const auto links = Resources::LoadConfig("GameLinks")) {
        const ConfigReader r(*links, "GameLinks");
        r.Read("privacyUrl", screen->privacyUrl);
        r.Read("moreGamesUrl", screen->moreGameGPlayUrl);
    }
    return screen;
}

void ScreenSetting::Click() {
    // An empty clip name turns the click sound off for this screen.
    if (!_buttonClickAudioClip.empty()) SoundBridge::PlayUISound(_buttonClickAudioClip);
}

void ScreenSetting::UpdateLabel(const Ref<ui::Label>& label, const std::string& key, float value) {
    if (ui::Label* l = label.Get()) {
        // Turns a 0 to 1 volume into a whole percentage. Rounding matters because a bare cast
        // would cut 75.6 down to 75, while this shows 76. In the default rounding mode, exact
        // halves go to the even number, so 0.125 becomes 12.
        l->SetText(Format(Text(key), std::to_string(static_cast<int>(std::nearbyint(value * 100.0f)))));
    }
}

// Connects the widgets first and loads the stored state afterwards, so the listeners are in place
// when the sliders get their values. The closing calls then bring labels, steering and option
// marks into line with that state.
void ScreenSetting::Awake() {
    // Running this twice would attach each listener twice, and a single press on close would pop
    // two screens.
    if (_wired) return;
    _wired = true;
    Ref<ScreenSetting> self(this);
    if (ui::Button* b = _closeButton.Get()) b->OnClick().AddListener([self] {
        if (!self) return;
        self->Click();
        GUIController::Instance()->PopScreen();
    });
    if (ui::Button* b = _arrowButton.Get()) b->OnClick().AddListener([self] {
        if (!self) return;
        self->Click();
        // Index 0 means arrows and 2 means the wheel. The setting is changed first, then the
        // buttons are redrawn for the same index.
        self->ChangeController(0);
        self->UpdateSteeringButtons(0);
    });
    if (ui::Button* b = _wheelButton.Get()) b->OnClick().AddListener([self] {
        if (!self) return;
        self->Click();
        self->ChangeController(2);
        self->UpdateSteeringButtons(2);
    });
    // A guidance choice: store it, show it, and keep the keyboard's focus on the row.
    auto choose = [self](const Ref<ui::Button>& button, void (ScreenSetting::*apply)(bool), bool value,
                         const Ref<ui::Button>& other) {
        // The listener copies the Ref to the other button and the method pointer, since the
        // parameters of this helper are gone by the time a press arrives.
        if (ui::Button* b = button.Get()) b->OnClick().AddListener([self, apply, value, other] {
            if (!self) return;
            self->Click();
            (self.Get()->*apply)(value);
            ui::EventSystem* events = ui::EventSystem::Current();
            // Applying the choice has just deactivated the pressed button, so the focus would be
            // left on a hidden object. The other option's button has become active in the same
            // step and takes it. For example, choosing "on" for the ribbon moves the focus to
            // "off". Pointer users are left alone.
            if (events && events->KeyboardNavigating() && other) events->SetFocus(other.Get());
        });
    };
    // Each pair names the other as its focus target. The map row passes northUp, so the rotating
    // map is false and north-up is true.
    choose(_ribbonOnButton, &ScreenSetting::SetRouteRibbon, true, _ribbonOffButton);
    choose(_ribbonOffButton, &ScreenSetting::SetRouteRibbon, false, _ribbonOnButton);
    choose(_mapRotateButton, &ScreenSetting::SetMapNorthUp, false, _mapNorthButton);
    choose(_mapNorthButton, &ScreenSetting::SetMapNorthUp, true, _mapRotateButton);
    if (ui::Button* b = _policyButton.Get()) b->OnClick().AddListener([self] {
        if (!self) return;
        self->Click();
        // Without a consent form offering privacy options, the policy page opens.
        if (!self->privacyUrl.empty()) Application::OpenURL(self->privacyUrl);
    });
    if (ui::Button* b = _otherGameButton.Get()) b->OnClick().AddListener([self] {
        if (!self) return;
        self->Click();
        if (!self->moreGameGPlayUrl.empty()) Application::OpenURL(self->moreGameGPlayUrl);
    });
    // Null when DataManager is not awake; the sliders then keep the values they were built with
    // and steering falls back to arrows.
    DataManager* dm = DataManager::IsAwake() ? DataManager::Instance() : nullptr;
    if (ui::Slider* s = _musicSlider.Get()) {
        s->OnValueChanged().AddListener([self](float v) {
            if (!self) return;
            // DataManager is looked up again on every change instead of capturing dm, because the
            // listener runs long after this method has returned.
            if (DataManager::IsAwake()) DataManager::Instance()->SetMusicValue(v, true);
            self->UpdateLabel(self->_musicText, self->_keyMusic, v);
        });
        if (dm) s->SetValue(dm->MusicValue());
    }
    if (ui::Slider* s = _soundSlider.Get()) {
        s->OnValueChanged().AddListener([self](float v) {
            if (!self) return;
            if (DataManager::IsAwake()) DataManager::Instance()->SetSoundValue(v, true);
            self->UpdateLabel(self->_soundText, self->_keySound, v);
        });
        if (dm) s->SetValue(dm->SoundValue());
    }
    // Both labels are written explicitly so that they have text even if setting the slider raised
    // no change event. A missing slider is shown as 100 percent.
    UpdateLabel(_musicText, _keyMusic, _musicSlider ? _musicSlider->Value() : 1.0f);
    UpdateLabel(_soundText, _keySound, _soundSlider ? _soundSlider->Value() : 1.0f);
    const int index = dm ? dm->PlayerData().IndexControl : 0;
    // Passes the stored index on to SteeringSettings, so the flags there match the saved choice
    // even if the player never touches these buttons.
    ChangeController(index);
    UpdateSteeringButtons(index);
    UpdateGuidanceButtons();
    // Hidden here and shown again by Start, so the privacy button is not visible between the two
    // calls.
    if (ui::Button* b = _policyButton.Get()) b->GetGameObject().SetActive(false);
}

void ScreenSetting::Start() {
    if (ui::Button* b = _policyButton.Get()) b->GetGameObject().SetActive(true);
}

// Back to the menu's main view: the bottom bar's buttons return and the top bar shows the
// settings button again (a stale back button would pop a stack that is already empty).
void ScreenSetting::OnHide() {
    // The screen may be hidden when the controller is not awake, and then there are no bars to
    // restore. The two bars are looked up and tested separately, so either one may be absent.
    if (!GUIController::IsAwake()) return;
    GUIController* gui = GUIController::Instance();
    if (ScreenBottom* bottom = gui->FoundScreen<ScreenBottom>()) bottom->ShowButtons(true);
    if (ScreenTop* top = gui->FoundScreen<ScreenTop>()) top->Init();
}

// Takes the same route as the close button, so OnHide restores the bars in both cases.
void ScreenSetting::BackButton() { GUIController::Instance()->PopScreen(); }

// Translates the index into two steering flags: 0 clears both, 1 sets only the accelerometer, and
// 2 sets only the steering wheel. The index is also handed to DataManager, from which Awake reads
// it back. The buttons are not touched here, so callers follow up with UpdateSteeringButtons.
void ScreenSetting::ChangeController(int index) {
    if (index == 2) {
        SteeringSettings::SetAccelerometer(false);
        SteeringSettings::SetSteeringWheel(true);
    } else if (index == 0 || index == 1) {
        SteeringSettings::SetAccelerometer(index == 1);
        SteeringSettings::SetSteeringWheel(false);
    }
    if (DataManager::IsAwake()) DataManager::Instance()->SetControl(index, true);
}

// Shows the mark of the active scheme and the button of the other one. With index 2, the wheel's
// mark and the arrows button are visible. This screen has no option for index 1, which leaves the
// four objects as they are.
void ScreenSetting::UpdateSteeringButtons(int index) {
    auto set = [](const Ref<GameObject>& go, bool on) {
        if (GameObject* g = go.Get()) g->SetActive(on);
    };
    auto setButton = [](const Ref<ui::Button>& b, bool on) {
        if (ui::Button* x = b.Get()) x->GetGameObject().SetActive(on);
    };
    if (index == 0) {
        set(_arrowOnButton, true);
        setButton(_wheelButton, true);
        setButton(_arrowButton, false);
        set(_wheelOnButton, false);
    } else if (index == 2) {
        set(_arrowOnButton, false);
        setButton(_wheelButton, false);
        setButton(_arrowButton, true);
        set(_wheelOnButton, true);
    }
}

void ScreenSetting::SetRouteRibbon(bool on) {
    // Must come before the refresh, which reads the value back from GuidanceSettings and would
    // otherwise draw the old choice.
    GuidanceSettings::SetRouteRibbon(on);
    UpdateGuidanceButtons();
}

void ScreenSetting::SetMapNorthUp(bool northUp) {
    GuidanceSettings::SetMapNorthUp(northUp);
    UpdateGuidanceButtons();
}

// Redraws both guidance rows from the stored settings and takes no arguments, so Awake and the two
// setters can share it.
void ScreenSetting::UpdateGuidanceButtons() {
    // The chosen option shows its mark; the other one its button.
    auto show = [](const Ref<ui::Button>& button, const Ref<GameObject>& mark, bool chosen) {
        // Button and mark get opposite states, so exactly one of an option's two overlapping
        // objects is active.
        if (ui::Button* b = button.Get()) b->GetGameObject().SetActive(!chosen);
        if (GameObject* m = mark.Get()) m->SetActive(chosen);
    };
    const bool ribbon = GuidanceSettings::RouteRibbon();
    show(_ribbonOnButton, _ribbonOnMark, ribbon);
    show(_ribbonOffButton, _ribbonOffMark, !ribbon);
    const bool northUp = GuidanceSettings::MapNorthUp();
    // The two options of a row receive opposite values. With northUp true, the north option shows
    // its mark and the rotate option its button.
    show(_mapRotateButton, _mapRotateMark, !northUp);
    show(_mapNorthButton, _mapNorthMark, northUp);
}

}  // namespace game
