/*
 * Builds the race HUD in code, feeds its gauges each frame and moves its panels with the game
 * state. Build creates the widgets on an inactive object and passes them to the screen and its
 * viewers; Awake wires the buttons and listens to the GameManager. Entering the Game state runs
 * ShowAnim, which picks the panels by race type and binds the gauges to the current car; leaving
 * it puts away pause, speed and map. InitSpeed stores the car that Update reads the speed from,
 * and the minimap should be set before it.
 */
#include "game/missions/screens/ScreenGame.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "game/car/CarController.h"
#include "game/car/CarView.h"
#include "game/car/screens/ScreenPopupAddMoney.h"
#include "game/core/GameManager.h"
#include "game/core/ZarvicGame.h"
#include "game/gui/GUIController.h"
#include "game/gui/VUIAnimator.h"
#include "game/missions/screens/Minimap.h"
#include "game/missions/screens/ScreenParts.h"
#include "game/missions/screens/ScreenPause.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/ChaseCamera.h"

namespace game {
namespace {

// The last byte is the alpha: D0 is 208 of 255, so the panels let a little of the road show
// through.
constexpr ui::Color kHudPanel = ui::Rgba(0x101A2CD0);
constexpr ui::Color kNitro = ui::Rgb(0x3BA7FF);

// A bar that only shows a value: the slider without its handle, not interactable.
ui::Slider* CreateBar(Transform& parent, const std::string& name, const ui::Color& fill) {
    // The slider's parts are looked up by child name, and a part that is not found is skipped.
    // With the handle off, track and fill area are stretched over the whole rect, so the bar's
    // size is set entirely by the caller's placement.
    ui::Slider* slider = ui::CreateSlider(parent, name, fill);
    slider->SetInteractable(false);
    if (Transform* handle = slider->GetTransform().Find("Handle Area")) handle->GetGameObject().SetActive(false);
    if (Transform* track = slider->GetTransform().Find("Track")) {
        ui::RectTransform::Of(track->GetGameObject())->StretchFill();
        if (auto* image = track->GetGameObject().GetComponent<ui::Image>()) image->SetRaycastTarget(false);
    }
    if (Transform* area = slider->GetTransform().Find("Fill Area")) ui::RectTransform::Of(area->GetGameObject())->StretchFill();
    return slider;
}

ui::Button* RoundButton(Transform& parent, const std::string& name, const std::string& icon, glm::vec2 anchor, glm::vec2 pos,
                        float size, const ui::Color& top, const ui::Color& bottom) {
    // The caption is empty, leaving the icon alone; the same `size` goes to the style and to the
    // rect, which keeps the button round.
    ui::Button* b = ui::CreateButton(parent, name, "", icon, ui::ButtonStyle::Round(top, bottom, size));
    ui::RectTransform::Of(b->GetGameObject())->PlaceAt(anchor, pos, {size, size});
    return b;
}

}  // namespace

ScreenGame* ScreenGame::Build(Transform& parent) {
    using screens::CreateFigure;
    using screens::CreatePill;
    GameObject* go = ui::CreateUiObject("ScreenGame", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    Transform& root = go->GetTransform();

    // Top left: pause, then the money counter with its plus button.
    ui::Button* pause = RoundButton(root, "Pause", "pause", ui::Anchor::TopLeft, {40, 36}, 112, ui::Theme::Secondary,
                                    ui::Theme::SecondaryDeep);
    // Placement offsets grow rightwards and downwards. The pause button ends at 40 + 112 = 152,
    // leaving 24 before this pill, and both are centred 92 below the top edge.
    GameObject* money = CreatePill(root, "Money", ui::Anchor::TopLeft, {176, 48}, {340, 88}, kHudPanel);
    ui::Image* coin = ui::CreateImage(money->GetTransform(), "Coin", "coin", ui::Theme::Gold);
    ui::RectTransform::Of(coin->GetGameObject())->PlaceAt(ui::Anchor::Left, {18, 0}, {60, 60});
    ui::Label* moneyText = CreateFigure(money->GetTransform(), "Amount", "0", 48, ui::Theme::TextLight, ui::TextAlignment::MiddleLeft);
    // The insets run left, top, right, bottom. The coin ends at 18 + 60 = 78 and the plus button
    // takes 10 + 68 = 78 on the right, so 92 and 90 keep the amount between them.
    ui::RectTransform::Of(moneyText->GetGameObject())->StretchFill(92, 0, 90, 0);
    ui::Button* addMoney = RoundButton(money->GetTransform(), "AddMoney", "plus", ui::Anchor::Right, {-10, 0}, 68,
                                       ui::Theme::Success, ui::Rgb(0x24A152));

    // Top right: the camera button, and the map under it.
    ui::Button* camera = RoundButton(root, "ChangeCamera", "car", ui::Anchor::TopRight, {-40, 36}, 112, ui::Theme::Secondary,
                                     ui::Theme::SecondaryDeep);
    GameObject* map = ui::CreateUiObject("Map", &root);
    ui::RectTransform::Of(*map)->PlaceAt(ui::Anchor::TopRight, {-40, 176}, {340, 340});
    {
        ui::Image* shadow = ui::CreateImage(map->GetTransform(), "Shadow", "shadow:20:12", ui::Theme::Shadow);
        shadow->SetType(ui::ImageType::Sliced);
        // Negative insets let the shadow reach past the map: 14 above but 26 below, so it seems to
        // fall downwards.
        ui::RectTransform::Of(shadow->GetGameObject())->StretchFill(-20, -14, -20, -26);
    }
    GameObject* view = ui::CreateUiObject("View", &map->GetTransform());
    // The 8 unit inset matches the thickness of the edges below, leaving a 324 unit square inside
    // them. This rect is the one MapFrame() gives out.
    ui::RectTransform::Of(*view)->StretchFill(8, 8, 8, 8);
    // The frame over the map's edges (the map itself is drawn by its camera, under the canvas).
    const ui::Color frameColor = ui::Rgb(0xF4F7FB);
    auto edge = [&](const std::string& name, glm::vec2 anchor, glm::vec2 size) {
        ui::Image* e = ui::CreateImage(map->GetTransform(), name, "white", frameColor);
        ui::RectTransform::Of(e->GetGameObject())->PlaceAt(anchor, {0, 0}, size);
    };
    edge("EdgeTop", ui::Anchor::Top, {340, 8});
    edge("EdgeBottom", ui::Anchor::Bottom, {340, 8});
    edge("EdgeLeft", ui::Anchor::Left, {8, 340});
    edge("EdgeRight", ui::Anchor::Right, {8, 340});
    ui::Image* north = ui::CreateImage(map->GetTransform(), "North", "circle", ui::Theme::Accent);
    // The 52 unit badge starts 22 above the frame, so its centre is 4 below the top, in the middle
    // of the 8 unit edge. That is already the right place for a yaw of 0, the starting value of
    // _northYaw.
    ui::RectTransform::Of(north->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, -22}, {52, 52});
    ui::Label* northText = ui::CreateLabel(north->GetTransform(), "N", "N", 30, ui::Theme::TextLight);
    northText->SetBold(true);
    ui::RectTransform::Of(northText->GetGameObject())->StretchFill();

    // Top centre: the countdown bar and the progress under it.
    GameObject* timer = CreatePill(root, "Timer", ui::Anchor::Top, {0, 40}, {760, 76}, kHudPanel);
    ui::Label* timerText = CreateFigure(timer->GetTransform(), "Clock", "0:00", 46, ui::Theme::TextLight, ui::TextAlignment::MiddleCenter);
    ui::RectTransform::Of(timerText->GetGameObject())->PlaceAt(ui::Anchor::Left, {16, 0}, {130, 76});
    ui::Slider* timerSlider = CreateBar(timer->GetTransform(), "TimerBar", ui::Theme::Accent);
    // The bar fits between its neighbours: the clock ends at 16 + 130 = 146, and the distance
    // takes 26 + 156 = 182 from the right.
    ui::RectTransform::Of(timerSlider->GetGameObject())->StretchFill(156, 24, 196, 24);
    // How far the checkpoint still is, at the bar's end.
    ui::Label* distance = CreateFigure(timer->GetTransform(), "Distance", "", 40, ui::Theme::TextLight,
                                       ui::TextAlignment::MiddleRight);
    // The distance changes length while driving, so its size may go from 40 down to 28 to stay on
    // one line in its fixed box.
    screens::FitOneLine(*distance, 28, 40);
    ui::RectTransform::Of(distance->GetGameObject())->PlaceAt(ui::Anchor::Right, {-26, 0}, {156, 76});
    GameObject* progress = CreatePill(root, "Progress", ui::Anchor::Top, {0, 128}, {220, 72}, kHudPanel);
    ui::Label* progressText = CreateFigure(progress->GetTransform(), "Value", "0%", 44, ui::Theme::Gold, ui::TextAlignment::MiddleCenter);
    ui::RectTransform::Of(progressText->GetGameObject())->StretchFill();

    // Bottom right: speed, with the fuel bar over it and the nitro dial at its left.
    GameObject* speed = CreatePill(root, "Speed", ui::Anchor::BottomRight, {-40, -40}, {380, 190}, kHudPanel);
    ui::Label* speedValue = CreateFigure(speed->GetTransform(), "Value", "0", 128, ui::Theme::TextLight, ui::TextAlignment::MiddleRight);
    ui::RectTransform::Of(speedValue->GetGameObject())->StretchFill(20, 6, 44, 54);
    ui::Label* unit = ui::CreateLabel(speed->GetTransform(), "Unit", screens::Text("km_h"), 34, ui::Theme::TextMuted,
                                      ui::TextAlignment::MiddleRight);
    unit->SetBold(true);
    // The unit sits under the figure: in the 190 high panel the figure's box ends at 190 - 54 =
    // 136 and this one covers 132 to 176.
    ui::RectTransform::Of(unit->GetGameObject())->StretchFill(20, 132, 46, 14);

    GameObject* fuel = CreatePill(root, "Fuel", ui::Anchor::BottomRight, {-40, -250}, {380, 76}, kHudPanel);
    ui::Image* fuelIcon = ui::CreateImage(fuel->GetTransform(), "Icon", "fuel", ui::Theme::TextLight);
    ui::RectTransform::Of(fuelIcon->GetGameObject())->PlaceAt(ui::Anchor::Left, {22, 0}, {48, 48});
    // A red copy exactly over the white fuel icon, built with zero alpha and therefore invisible
    // until its alpha is raised. The fuel viewer receives it below.
    ui::Image* fuelEmpty = ui::CreateImage(fuel->GetTransform(), "Empty", "fuel", {1, 0, 0, 0});
    ui::RectTransform::Of(fuelEmpty->GetGameObject())->PlaceAt(ui::Anchor::Left, {22, 0}, {48, 48});
    ui::Slider* fuelSlider = CreateBar(fuel->GetTransform(), "FuelBar", ui::Theme::Success);
    ui::RectTransform::Of(fuelSlider->GetGameObject())->StretchFill(88, 24, 28, 24);

    GameObject* nos = ui::CreateUiObject("Nitro", &root);
    ui::RectTransform::Of(*nos)->PlaceAt(ui::Anchor::BottomRight, {-440, -56}, {158, 158});
    {
        ui::Image* shadow = ui::CreateImage(nos->GetTransform(), "Shadow", "shadow:16:79", ui::Theme::Shadow);
        shadow->SetType(ui::ImageType::Sliced);
        ui::RectTransform::Of(shadow->GetGameObject())->StretchFill(-16, -10, -16, -22);
        ui::Image* disc = ui::CreateImage(nos->GetTransform(), "Disc", "circle", kHudPanel);
        ui::RectTransform::Of(disc->GetGameObject())->StretchFill();
        ui::Image* track = ui::CreateImage(nos->GetTransform(), "Track", "ring:14", ui::Rgba(0xFFFFFF22));
        ui::RectTransform::Of(track->GetGameObject())->StretchFill(8, 8, 8, 8);
    }
    // The same ring sprite and insets as the faint track, so the blue arc covers it exactly. It
    // grows from the top and starts empty.
    ui::Image* nosFill = ui::CreateImage(nos->GetTransform(), "Fill", "ring:14", kNitro);
    nosFill->SetType(ui::ImageType::Filled);
    nosFill->SetFillMethod(ui::FillMethod::Radial360);
    nosFill->SetFillOrigin(ui::FillOrigin::Top);
    nosFill->SetFillAmount(0.0f);
    ui::RectTransform::Of(nosFill->GetGameObject())->StretchFill(8, 8, 8, 8);
    ui::Image* nosIcon = ui::CreateImage(nos->GetTransform(), "Icon", "nitro", ui::Theme::TextLight);
    ui::RectTransform::Of(nosIcon->GetGameObject())->StretchFill(46, 46, 46, 46);

    // Panels come and go towards the nearest edge.
    VUIAnimator* pauseAnim = screens::AddShowHideAnimator(pause->GetGameObject(), {0, -160});
    VUIAnimator* timerAnim = screens::AddShowHideAnimator(*timer, {0, -160});
    // This pill ends 128 + 72 = 200 below the top edge, so the 160 used for the timer would leave
    // part of it in view; 240 clears it.
    VUIAnimator* progressAnim = screens::AddShowHideAnimator(*progress, {0, -240});
    VUIAnimator* speedAnim = screens::AddShowHideAnimator(*speed, {0, 240});
    VUIAnimator* fuelAnim = screens::AddShowHideAnimator(*fuel, {0, 320});
    VUIAnimator* nosAnim = screens::AddShowHideAnimator(*nos, {0, 240});
    VUIAnimator* mapAnim = screens::AddShowHideAnimator(*map, {400, 0});

    // The object must be inactive before the component is added: Awake then runs on the first
    // activation, with the references below already set. Otherwise it would wire nothing, and
    // _wired would block a second try.
    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenGame>();
    screen->guiLayer = ScreenLayer::Bottom;
    screen->pauseButton = pause;
    screen->addMoneyButton = addMoney;
    screen->changeCameraButton = camera;
    screen->speedText = speedValue;
    screen->moneyTransform = money;
    screen->moneyViewer._moneyText = moneyText;
    screen->timerViewer.timerSlider = timerSlider;
    screen->timerViewer.timerText = timerText;
    screen->timerViewer.distanceText = distance;
    screen->progressViewer.progressText = progressText;
    screen->fuelViewer._fuelSlider = fuelSlider;
    screen->fuelViewer._fuelEmptyImage = fuelEmpty;
    // The viewer gets the radial ring, not the nitro picture in its middle, despite the field's
    // name.
    screen->nosViewer._nosIconImage = nosFill;
    screen->pauseAnimator = pauseAnim;
    screen->timerAnimator = timerAnim;
    screen->progressAnimator = progressAnim;
    screen->speedAnimator = speedAnim;
    screen->fuelAnimator = fuelAnim;
    screen->nosAnimator = nosAnim;
    screen->mapAnimator = mapAnim;
    screen->_mapFrame = ui::RectTransform::Of(*view);
    screen->_northBadge = ui::RectTransform::Of(north->GetGameObject());
    return screen;
}

// Runs its body once, since a second pass would add every listener again and make one press act
// twice.
void ScreenGame::Awake() {
    if (_wired) return;
    _wired = true;
    Ref<ScreenGame> self(this);
    // Each listener keeps a Ref to the screen and the method to call. It tests the Ref at the
    // press, plays the click and only then acts, so the sound comes before any screen change.
    auto wire = [self](const Ref<ui::Button>& button, void (ScreenGame::*action)()) {
        if (ui::Button* b = button.Get()) b->OnClick().AddListener([self, action] {
            if (!self) return;
            screens::Click(self->buttonClickAudioClip);
            (self.Get()->*action)();
        });
    };
    wire(pauseButton, &ScreenGame::Pause);
    wire(addMoneyButton, &ScreenGame::AddMoney);
    wire(changeCameraButton, &ScreenGame::ChangeCamera);
    // The nitro dial is not among them: it stays as built until SetNos says otherwise.
    for (const Ref<VUIAnimator>* a : {&pauseAnimator, &progressAnimator, &fuelAnimator, &speedAnimator, &timerAnimator,
                                      &mapAnimator}) {
        screens::SetAnimator(*a, 0);
    }
    // Without a GameManager the screen does not follow the game state, and ShowAnim has to be
    // called by someone else. _listening records that the listener was added, so that OnDestroy
    // removes it only then.
    if (GameManager::IsAwake()) {
        GameManager::Instance()->AddChangeStateListener(this);
        _listening = true;
    }
}

void ScreenGame::Start() {
    if (_moneyStarted) return;
    _moneyStarted = true;
    moneyViewer.Init();
}

void ScreenGame::Update() {
    fuelViewer.UpdateFuel();
    nosViewer.UpdateNos();
    moneyViewer.UpdateMoney();
    timerViewer.UpdateTimer();
    // With no source bound the viewer is given nullopt, the same as when a source has no distance
    // to report.
    timerViewer.SetDistance(targetDistance ? targetDistance() : std::nullopt);
    progressViewer.UpdateProgress();
    PlaceNorthBadge();
    // The speed comes from _carView alone, without the scene search in Car(), so the figure stays
    // as it was until InitSpeed has run. At -42.6 km/h it reads 43.
    if (CarView* car = _carView.Get()) {
        if (ICarPhysics* physics = car->CarPhysics()) {
            // Reversing shows its speed too.
            const long kmh = std::lround(std::fabs(physics->SpeedKmh()));
            screens::SetText(speedText, std::to_string(kmh));
        }
    }
}

void ScreenGame::OnDestroy() {
    fuelViewer.OnDestroy();
    nosViewer.OnDestroy();
    moneyViewer.OnDestroy();
    timerViewer.OnDestroy();
    progressViewer.OnDestroy();
    // The GameManager may be gone before this screen at shutdown, so it is asked for only while
    // awake.
    if (_listening && GameManager::IsAwake()) GameManager::Instance()->RemoveChangeStateListener(this);
    _listening = false;
}

// Sets the limit but does not bring the panel in; the bool overload does that. The argument's type
// chooses between them: 60.0f comes here and true goes there, while a plain int is ambiguous and
// does not compile.
void ScreenGame::InitTimer(float timeTask, std::function<void()> unregister) {
    timerViewer.Init(timeTask, std::move(unregister));
}

void ScreenGame::InitProgress(std::function<void()> unregister) { progressViewer.Init(std::move(unregister)); }

void ScreenGame::InitTimer(bool isOn) {
    screens::SetAnimator(timerAnimator, isOn ? 1 : 0);
    screens::SetAnimator(progressAnimator, isOn ? 1 : 0);
}

// Prefers the car given to InitSpeed and otherwise searches the scene for the game root and its
// current car. The result is null when a link in that chain is missing, so callers must test it.
CarView* ScreenGame::Car() const {
    if (CarView* car = _carView.Get()) return car;
    ZarvicGame* root = engine::FindObjectOfType<ZarvicGame>();
    CarController* cars = root ? root->GetCarController() : nullptr;
    return cars ? cars->CurrentCarView() : nullptr;
}

void ScreenGame::InitFuel() {
    CarView* car = Car();
    // The viewer lets go of its previous fuel system before taking the next, because ShowAnim
    // comes here on every entry into Game in free ride. Without a car it is given null, and the
    // panel still comes in.
    fuelViewer.OnDestroy();
    fuelViewer.Init(car ? car->GetFuelCarSystem() : nullptr);
    screens::SetAnimator(fuelAnimator, 1);
}

// Rebinds the gauge in the same way as InitFuel but leaves the panel alone; its visibility belongs
// to SetNos.
void ScreenGame::InitNos() {
    CarView* car = Car();
    nosViewer.OnDestroy();
    nosViewer.Init(car ? car->GetNosCarSystem() : nullptr);
}

void ScreenGame::SetMinimap(Minimap* minimap) { _minimap = minimap; }

void ScreenGame::InitSpeed(CarView& car) {
    _carView = &car;
    // This needs SetMinimap to have run first. If it comes later, ShowAnim can still supply the
    // car to follow in free ride, but the icon's scale is set only here.
    if (Minimap* map = _minimap.Get()) {
        map->SetFollow(&car.GetTransform());
        // The car's icon keeps its size on the screen however much of the city the map shows.
        if (Transform* icon = car.IconMapTransform()) icon->SetLocalScale(glm::vec3(map->CarIconScale()));
    }
}

void ScreenGame::PlaceNorthBadge() {
    const Minimap* map = _minimap.Get();
    ui::RectTransform* badge = _northBadge.Get();
    // Turns of less than half a degree are skipped, which saves placing the badge again every
    // frame. They are measured from the last placement, so a slow turn still adds up and is
    // caught.
    if (!map || !badge || std::fabs(map->Yaw() - _northYaw) < 0.5f) return;
    _northYaw = map->Yaw();
    // North (world +Z) seen on a map turned by its yaw, on the frame's rim; the frame is square.
    const float a = glm::radians(_northYaw);
    // The sine is negated because north moves left as the yaw grows: 0 gives (0, 1), the top, and
    // 90 gives (-1, 0), the left edge.
    glm::vec2 towards(-std::sin(a), std::cos(a));
    // Dividing by the larger part pushes the direction out from a circle to a square: at 45
    // degrees (-0.71, 0.71) becomes (-1, 1), the top left corner. The larger part of a unit vector
    // is at least about 0.71, so this cannot divide by zero.
    towards /= std::max(std::fabs(towards.x), std::fabs(towards.y));
    constexpr float kRim = 166.0f;  // from the frame's middle to the middle of its white edge
    // The y is negated since placement counts downwards: yaw 0 gives {0, -166}, above the centre.
    // The rim is half of 340 less half the edge, 170 - 4 = 166.
    badge->PlaceAt(ui::Anchor::Center, {towards.x * kRim, -towards.y * kRim}, {52, 52});
}

TypeRaceEnum ScreenGame::CurrentTypeRace() const {
    if (currentTypeRace) return currentTypeRace();
    // A missing GameManager counts as free ride, so the screen can be used without one.
    const bool freeRide = !GameManager::IsAwake() || GameManager::Instance()->TypeMode() == TypeModeEnum::FreeRide;
    return freeRide ? TypeRaceEnum::None : TypeRaceEnum::TimeAttack;
}

// Runs on every entry into Game, so each step must bear repeating. A time attack brings in the
// timer and progress, no race brings in fuel and the map, and another type gets neither pair; the
// nitro gauge is rebound for all of them.
void ScreenGame::ShowAnim() {
    screens::SetAnimator(pauseAnimator, 1);
    screens::SetAnimator(speedAnimator, 1);
    const TypeRaceEnum race = CurrentTypeRace();
    if (race == TypeRaceEnum::TimeAttack) InitTimer(true);
    if (race == TypeRaceEnum::None) {
        InitFuel();
        screens::SetAnimator(mapAnimator, 1);
        // The car is supplied only when the map follows nothing yet, so a target chosen earlier,
        // by InitSpeed for example, is kept.
        if (Minimap* map = _minimap.Get(); map && !map->Follow()) {
            if (CarView* car = Car()) map->SetFollow(&car->GetTransform());
        }
    }
    InitNos();
}

void ScreenGame::HideAnim() {
    screens::SetAnimator(pauseAnimator, 0);
    screens::SetAnimator(speedAnimator, 0);
    screens::SetAnimator(mapAnimator, 0);
}

void ScreenGame::SetNos(bool isOn) { screens::SetAnimator(nosAnimator, isOn ? 1 : 0); }

void ScreenGame::OnChangeStateGame(StateGameEnum newState) {
    if (newState == StateGameEnum::Game) {
        ShowAnim();
    } else {
        HideAnim();
    }
}

void ScreenGame::BackButton() {
    // Back is ignored in every state but Game, so it cannot open the pause screen over a race that
    // is not running.
    if (GameManager::IsAwake() && GameManager::Instance()->CurrentStateGame() == StateGameEnum::Game) Pause();
}

void ScreenGame::Pause() {
    if (GUIController::IsAwake()) GUIController::Instance()->PushScreen<ScreenPause>(true);
}

void ScreenGame::AddMoney() {
    if (GUIController::IsAwake()) GUIController::Instance()->ShowScreen<ScreenPopupAddMoney>(false);
}

void ScreenGame::ChangeCamera() {
    // A bound callback replaces the direct switch; running both would move the view on twice for
    // one press.
    if (changeCamera) {
        changeCamera();
        return;
    }
    if (auto* chase = engine::FindObjectOfType<vehicle::ChaseCamera>()) chase->SwitchView();
}

}  // namespace game
