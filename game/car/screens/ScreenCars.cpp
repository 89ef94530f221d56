/*
 * Runs the garage screen: it pages through the cars, shows each one's name, status, figures and
 * paint, and sells those priced in money. Build lays out the widgets and hands them to the
 * component, Awake wires the buttons, and each page change ends in ShowPage, which tells the
 * garage what to show and refills the panels. _currentPage, _countPage and _currentCar are the
 * state these steps share. Update and LateUpdate work as a pair: one remembers the focus, the
 * other turns left and right into paging and puts that focus back.
 */
#include "game/car/screens/ScreenCars.h"

#include <algorithm>
#include <cmath>

#include "game/achievements/AchievementsController.h"
#include "game/car/CarCatalogue.h"
#include "game/car/GarageController.h"
#include "game/car/ShopCarController.h"
#include "game/car/UpgradeController.h"
#include "game/car/screens/CarParametersPanel.h"
#include "game/car/screens/ColorButton.h"
#include "game/car/screens/ScreenPopupAddMoney.h"
#include "game/core/DataManager.h"
#include "game/core/MainMenuGame.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenBottom.h"
#include "game/gui/ScreenTop.h"
#include "game/gui/VUIAnimator.h"
#include "game/missions/screens/ScreenParts.h"
#include "game/services/AnalyticsEventsBus.h"
#include "platform/engine/Input.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace game {

using screens::Text;

namespace {

// Twelve swatches in four columns make three rows, 468 units high at this pitch, which fits the
// 480 of the grid. A car that offers more than twelve colours shows the first twelve.
constexpr int kColorColumns = 4;
constexpr int kColorButtons = 12;
constexpr float kColorPitchX = 116.0f;
constexpr float kColorPitchY = 156.0f;
constexpr float kBuyFadeSeconds = 0.2f;
constexpr float kStickThreshold = 0.5f;
constexpr float kPendingFocusSeconds = 0.6f;

ui::Label* Line(Transform& parent, const std::string& name, const std::string& text, float size, const ui::Color& color,
                glm::vec2 at, glm::vec2 box, ui::TextAlignment alignment = ui::TextAlignment::MiddleLeft) {
    ui::Label* l = ui::CreateLabel(parent, name, text, size, color, alignment);
    // The text may shrink to 60% of its size to stay on one line: a size of 30 gives a range of 18
    // to 30.
    screens::FitOneLine(*l, size * 0.6f, size);
    l->GetRectTransform().PlaceAt(ui::Anchor::TopLeft, at, box);
    return l;
}

// A round page dot: dim, and lit (not pressable) for the page shown.
ui::Button* Dot(Transform& parent, int index) {
    ui::ButtonStyle style = ui::ButtonStyle::Round(ui::Color(1.0f), ui::Color(1.0f), 30.0f);
    style.shadow = false;
    ui::Button* dot = ui::CreateButton(parent, "Dot" + std::to_string(index), "", "", style);
    // ShowPage marks the current page by making its dot not interactable, so the disabled colour
    // here is the highlight of the shown page and not a greyed-out look.
    ui::ColorBlock colors = dot->Colors();
    colors.normal = ui::Rgba(0xC9D6EE70);
    colors.highlighted = ui::Rgba(0xFFFFFFC0);
    colors.pressed = ui::Rgba(0xFFFFFFFF);
    colors.disabled = ui::Theme::Accent;
    dot->SetColors(colors);
    return dot;
}

}  // namespace

// A null config is accepted and gives a pager without dots. The number of dots made here is also
// the upper limit for paging: Awake takes _countPage from it, and Show does not raise it above
// that.
ScreenCars* ScreenCars::Build(Transform& parent, std::shared_ptr<const CarsConfig> config) {
    GameObject* go = ui::CreateUiObject("ScreenCars", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    auto* group = go->AddComponent<ui::CanvasGroup>();

    // The shown car on the left, where the menu's title stands otherwise.
    GameObject* info = ui::CreateUiObject("Info", &go->GetTransform());
    ui::RectTransform::Of(*info)->PlaceAt(ui::Anchor::TopLeft, {90, 176}, {520, 660});
    ui::Image* infoBack = ui::CreateImage(info->GetTransform(), "Back", "rounded:36", ui::Rgba(0x0C1220A8));
    infoBack->SetType(ui::ImageType::Sliced);
    infoBack->GetRectTransform().PlaceAt(ui::Anchor::TopLeft, {-28, -20}, {576, 316});
    Transform& i = info->GetTransform();
    ui::Label* caption = Line(i, "Caption", Text("garage"), 30, ui::Theme::TextMuted, {0, 0}, {360, 44});
    caption->SetBold(true);
    ui::Label* page = Line(i, "Page", "", 30, ui::Theme::TextMuted, {360, 0}, {160, 44}, ui::TextAlignment::MiddleRight);
    page->SetBold(true);
    ui::Label* name = Line(i, "Name", "", 84, ui::Theme::TextLight, {0, 40}, {520, 104});
    name->SetBold(true);
    name->SetShadow(ui::Rgba(0x00000080), {0, 5});
    ui::Label* status = Line(i, "Status", "", 32, ui::Rgb(0x7CE39B), {0, 146}, {520, 46});
    status->SetBold(true);
    GameObject* pill = screens::CreatePill(i, "Multiplier", ui::Anchor::TopLeft, {0, 206}, {330, 66}, ui::Rgba(0x1A2540F0));
    ui::Image* coin = ui::CreateImage(pill->GetTransform(), "Coin", "coin", ui::Theme::Gold);
    coin->SetRaycastTarget(false);
    coin->GetRectTransform().PlaceAt(ui::Anchor::Left, {16, 0}, {42, 42});
    ui::Label* multiplier = ui::CreateLabel(pill->GetTransform(), "Value", "", 34, ui::Theme::Gold, ui::TextAlignment::MiddleLeft);
    multiplier->SetBold(true);
    screens::FitOneLine(*multiplier, 22, 34);
    multiplier->GetRectTransform().StretchFill(70, 0, 16, 0);
    // Title, background and rows share this one parent, because UpdateComparativeCarParameters
    // hides the whole comparison through the panel's parent. Anything that should stay visible for
    // the first car must not go under it.
    GameObject* compare = ui::CreateUiObject("Compare", &i);
    ui::RectTransform::Of(*compare)->PlaceAt(ui::Anchor::TopLeft, {0, 330}, {520, 340});
    ui::Image* compareBack = ui::CreateImage(compare->GetTransform(), "Back", "rounded:36", ui::Rgba(0x0C1220A8));
    compareBack->SetType(ui::ImageType::Sliced);
    compareBack->GetRectTransform().StretchFill(-28, -18, -28, -10);
    ui::Label* compareTitle = Line(compare->GetTransform(), "Title", "", 28, ui::Theme::TextMuted, {0, 0}, {520, 40});
    CarParametersPanel* parameters = CarParametersPanel::Build(compare->GetTransform());
    ui::RectTransform::Of(parameters->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {0, 48}, {520, 300});
    // The label sits in the pill outside "Compare", so the multiplier stays visible when the
    // comparison is hidden.
    parameters->moneyMultiplier = multiplier;

    // The paint of an owned car on the right.
    constexpr glm::vec2 kPaint{500, 600};
    ui::Image* paintBody = ui::CreatePanel(go->GetTransform(), "Paint", kPaint, ui::Rgba(0x22324FE8), ui::Rgba(0x18233AE8));
    // The panel is placed and animated through the body's parent, and the title and swatches are
    // added to that same object so that they slide along with it.
    Transform& paint = *paintBody->GetTransform().Parent();
    ui::RectTransform::Of(paint.GetGameObject())->PlaceAt(ui::Anchor::TopRight, {-90, 176}, kPaint);
    ui::Label* paintTitle = Line(paint, "Title", Text("garage_paint"), 40, ui::Theme::TextLight, {34, 22}, {430, 56});
    paintTitle->SetBold(true);
    GameObject* grid = ui::CreateUiObject("Colors", &paint);
    ui::RectTransform::Of(*grid)->PlaceAt(ui::Anchor::TopLeft, {30, 96}, {kColorPitchX * kColorColumns, 480});
    std::vector<Ref<ColorButton>> colorButtons;
    for (int k = 0; k < kColorButtons; ++k) {
        ColorButton* b = ColorButton::Build(grid->GetTransform(), "Color" + std::to_string(k));
        // The swatch is centred in its 116-wide cell, which leaves (116 - 96) / 2 = 10 on each
        // side. Swatch 5 falls in column 1, row 1, at x = 116 + 10 = 126 and y = 156 + 12 = 168.
        const float x = static_cast<float>(k % kColorColumns) * kColorPitchX + (kColorPitchX - ColorButton::kSize) * 0.5f;
        const float y = static_cast<float>(k / kColorColumns) * kColorPitchY + 12.0f;
        ui::RectTransform::Of(b->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {x, y},
                                                           {ColorButton::kSize, ColorButton::kSize + 44.0f});
        // A fixed pool that starts switched off; ShowInformationCar turns on as many as the shown
        // car has colours and binds them anew each time.
        b->GetGameObject().SetActive(false);
        colorButtons.emplace_back(b);
    }

    // A car for sale: its price and the buy button, bottom right.
    GameObject* buy = ui::CreateUiObject("Buy", &go->GetTransform());
    ui::RectTransform::Of(*buy)->PlaceAt(ui::Anchor::TopRight, {-90, 560}, {500, 240});
    // "Buy" is hidden by this group's alpha and stays an active object, whereas the reward note in
    // the same rectangle is switched on and off. That is why ShowInformationCar also has to block
    // its raycasts and its button.
    auto* buyGroup = buy->AddComponent<ui::CanvasGroup>();
    ui::Image* buyBack = ui::CreateImage(buy->GetTransform(), "Back", "rounded:36", ui::Rgba(0x0C1220B0));
    buyBack->SetType(ui::ImageType::Sliced);
    buyBack->GetRectTransform().StretchFill();
    Line(buy->GetTransform(), "Caption", Text("garage_price"), 30, ui::Theme::TextMuted, {34, 18}, {200, 60});
    ui::Image* priceCoin = ui::CreateImage(buy->GetTransform(), "Coin", "coin", ui::Theme::Gold);
    priceCoin->SetRaycastTarget(false);
    priceCoin->GetRectTransform().PlaceAt(ui::Anchor::TopRight, {-250, 22}, {52, 52});
    ui::Label* cost = Line(buy->GetTransform(), "Cost", "", 56, ui::Theme::Gold, {262, 14}, {210, 68}, ui::TextAlignment::MiddleRight);
    cost->SetBold(true);
    ui::Button* buyButton = ui::CreateButton(buy->GetTransform(), "BuyButton", Text("garage_buy"), "car", ui::ButtonStyle::Success());
    ui::RectTransform::Of(buyButton->GetGameObject())->PlaceAt(ui::Anchor::Bottom, {0, -26}, {440, 116});

    // A car of the daily rewards: the note in the same place.
    GameObject* reward = ui::CreateUiObject("DailyRewardNote", &go->GetTransform());
    ui::RectTransform::Of(*reward)->PlaceAt(ui::Anchor::TopRight, {-90, 560}, {500, 240});
    ui::Image* rewardBack = ui::CreateImage(reward->GetTransform(), "Back", "rounded:36", ui::Rgba(0x0C1220B0));
    rewardBack->SetType(ui::ImageType::Sliced);
    rewardBack->GetRectTransform().StretchFill();
    ui::Image* star = ui::CreateImage(reward->GetTransform(), "Star", "star", ui::Theme::Gold);
    star->SetRaycastTarget(false);
    star->GetRectTransform().PlaceAt(ui::Anchor::TopLeft, {30, 28}, {60, 60});
    ui::Label* rewardTitle = Line(reward->GetTransform(), "Title", Text("garage_daily_reward"), 40, ui::Theme::Gold, {106, 26}, {370, 64});
    rewardTitle->SetBold(true);
    ui::Label* rewardNote = ui::CreateLabel(reward->GetTransform(), "Note", Text("garage_daily_reward_note"), 30,
                                            ui::Rgb(0xD5DEEE), ui::TextAlignment::UpperLeft);
    rewardNote->SetWrap(ui::TextWrap::Wrap);
    rewardNote->SetBestFit(true, 20, 30);
    rewardNote->GetRectTransform().PlaceAt(ui::Anchor::TopLeft, {30, 106}, {440, 116});
    reward->SetActive(false);

    // The pager above the bottom bar: back, one dot per car, next.
    GameObject* pager = ui::CreateUiObject("Pager", &go->GetTransform());
    const int cars = config ? static_cast<int>(config->InformationCars().size()) : 0;
    constexpr float kDotPitch = 44.0f;
    // At least one dot's width is kept, so an empty catalogue still gives a usable pager. Nine
    // cars give 44 * 9 = 396 for the dots and 676 for the whole bar.
    const float dotsWidth = kDotPitch * static_cast<float>(std::max(cars, 1));
    ui::RectTransform::Of(*pager)->PlaceAt(ui::Anchor::Bottom, {0, -232}, {dotsWidth + 280.0f, 92});
    ui::Image* pagerBack = ui::CreateImage(pager->GetTransform(), "Back", "rounded:50", ui::Rgba(0x0C1220B8));
    pagerBack->SetType(ui::ImageType::Sliced);
    pagerBack->GetRectTransform().StretchFill();
    const ui::ButtonStyle arrow = ui::ButtonStyle::Round(ui::Theme::Secondary, ui::Theme::SecondaryDeep, 80.0f);
    ui::Button* last = ui::CreateButton(pager->GetTransform(), "Last", "", "arrow_left", arrow);
    ui::RectTransform::Of(last->GetGameObject())->PlaceAt(ui::Anchor::Left, {40, 0}, {80, 80});
    ui::Button* next = ui::CreateButton(pager->GetTransform(), "Next", "", "arrow_right", arrow);
    ui::RectTransform::Of(next->GetGameObject())->PlaceAt(ui::Anchor::Right, {-40, 0}, {80, 80});
    GameObject* dots = ui::CreateUiObject("Dots", &pager->GetTransform());
    ui::RectTransform::Of(*dots)->PlaceAt(ui::Anchor::Center, {0, 0}, {dotsWidth, 60});
    std::vector<Ref<ui::Button>> dotButtons;
    for (int k = 0; k < cars; ++k) {
        ui::Button* dot = Dot(dots->GetTransform(), k);
        ui::RectTransform::Of(dot->GetGameObject())
            ->PlaceAt(ui::Anchor::Left, {kDotPitch * (static_cast<float>(k) + 0.5f), 0}, {30, 30});
        dotButtons.emplace_back(dot);
    }

    // The animators take their element when first enabled: add them while everything is active.
    VUIAnimator* infoAnimator = screens::AddShowHideAnimator(*info, {-420, 0});
    VUIAnimator* colorAnimator = screens::AddShowHideAnimator(paint.GetGameObject(), {420, 0});
    VUIAnimator* pointAnimator = screens::AddShowHideAnimator(*pager, {0, 160});

    // Switched off before the component is added, so that the fields below are filled in before
    // the screen first becomes active. Awake wires the buttons and counts the dots once, and would
    // miss whatever was not yet set.
    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenCars>();
    screen->guiLayer = ScreenLayer::Main;
    screen->appearEffect = EffectType::Alpha;
    screen->fadeEffect = EffectType::Alpha;
    screen->canvasGroup = group;
    screen->carsConfig = std::move(config);
    screen->_nextCarButton = next;
    screen->_lastCarButton = last;
    screen->_buyCarButton = buyButton;
    screen->_dotButtonList = std::move(dotButtons);
    screen->_colorButtons = std::move(colorButtons);
    screen->_costBuyCarText = cost;
    screen->_colorPanelAnimator = colorAnimator;
    screen->_pointAnimator = pointAnimator;
    screen->_infoAnimator = infoAnimator;
    screen->_buyButtonCanvasGroup = buyGroup;
    screen->_carParametersPanel = parameters;
    screen->dailyRewardPanel = reward;
    screen->_buyPanel = buy;
    screen->_carNameText = name;
    screen->_pageText = page;
    screen->_statusText = status;
    screen->_compareTitle = compareTitle;
    return screen;
}

void ScreenCars::Awake() {
    // A second run would add every listener again, and one press of an arrow would then move two
    // pages.
    if (_wired) return;
    _wired = true;
    Ref<ScreenCars> self(this);
    // Each listener holds a Ref to the screen and tests it before acting, so a press after the
    // screen is gone does nothing. A button that was not supplied is skipped.
    auto wire = [self](const Ref<ui::Button>& button, auto action) {
        if (ui::Button* b = button.Get()) b->OnClick().AddListener([self, action] {
            if (ScreenCars* s = self.Get()) action(*s);
        });
    };
    wire(_nextCarButton, [](ScreenCars& s) {
        screens::Click(s._buttonClickAudioClip);
        s.NextCar();
    });
    wire(_lastCarButton, [](ScreenCars& s) {
        screens::Click(s._buttonClickAudioClip);
        s.LastCar();
    });
    // A first value taken from the dots alone; Show lowers it when the garage has fewer cars.
    _countPage = static_cast<int>(_dotButtonList.size());
    for (int k = 0; k < _countPage; ++k) {
        wire(_dotButtonList[static_cast<std::size_t>(k)], [k](ScreenCars& s) {
            screens::Click(s._buttonClickAudioClip);
            s.SetCurrentPage(k);
        });
    }
    wire(_buyCarButton, [](ScreenCars& s) { s.BuyCar(); });
    // State 0 is the hidden one. Everything starts out of view, OnShow brings in the pager and the
    // info, and ShowInformationCar decides on the paint and buy panels.
    screens::SetAnimator(_colorPanelAnimator, 0);
    screens::SetAnimator(_pointAnimator, 0);
    screens::SetAnimator(_infoAnimator, 0);
    if (ui::CanvasGroup* g = _buyButtonCanvasGroup.Get()) g->SetAlpha(0.0f);
    CheckUnlockCar();
}

// Looked up at each use and not cached, since it is null until the main menu is awake. Each caller
// here tests the result, and the same holds for Shop.
GarageController* ScreenCars::Garage() const {
    return MainMenuGame::IsAwake() ? MainMenuGame::Instance()->GetGarageController() : nullptr;
}

ShopCarController* ScreenCars::Shop() const {
    return MainMenuGame::IsAwake() ? MainMenuGame::Instance()->GetShopCarController() : nullptr;
}

void ScreenCars::Show() {
    GUIScreen::Show();
    // A focus remembered from an earlier showing says nothing about this one, and Update would
    // otherwise act on it.
    _focusBefore.Reset();
    SetTitleShown(false);
    if (GarageController* garage = Garage()) {
        // A garage whose row lacks cars the screen has dots for pages only through its own.
        if (garage->CountCars() > 0) _countPage = std::min(static_cast<int>(_dotButtonList.size()), garage->CountCars());
        // With nine dots and seven cars in the garage, _countPage is 7 and the last two dots are
        // switched off.
        for (std::size_t k = 0; k < _dotButtonList.size(); ++k) {
            if (ui::Button* dot = _dotButtonList[k].Get()) dot->GetGameObject().SetActive(static_cast<int>(k) < _countPage);
        }
        _currentCar = garage->CurrentTypeCar();
        // A negative index, for a car that is not in the garage's row, opens the first page.
        _currentPage = std::max(garage->GetIndexByCar(_currentCar), 0);
    }
    ShowPage();
}

void ScreenCars::OnShow() {
    // The paint panel is left out here: ShowPage has already set it during Show, according to
    // whether the car is owned.
    screens::SetAnimator(_pointAnimator, 1);
    screens::SetAnimator(_infoAnimator, 1);
    FocusAfterChange();
}

void ScreenCars::Hide() {
    GUIScreen::Hide();
    SetTitleShown(true);
}

void ScreenCars::OnHide() {
    // Back to the hidden state, so that the next OnShow has something to slide in.
    screens::SetAnimator(_colorPanelAnimator, 0);
    screens::SetAnimator(_pointAnimator, 0);
    screens::SetAnimator(_infoAnimator, 0);
    // Browsing a car for sale never outlives the screen.
    if (GarageController* garage = Garage()) garage->ChooseSelectedCar();
}

// Hiding just switches the title object off, while bringing it back goes through the top bar's own
// Init. Without a GUI or a top bar nothing happens.
void ScreenCars::SetTitleShown(bool shown) {
    if (!GUIController::IsAwake()) return;
    ScreenTop* top = GUIController::Instance()->FoundScreen<ScreenTop>();
    if (!top) return;
    if (shown) {
        top->Init();
    } else if (GameObject* title = top->_title.Get()) {
        title->SetActive(false);
    }
}

// The index is taken as it is, without the clamp of NextCar and LastCar, so the caller must pass a
// page below _countPage. The dots do, as those beyond the count are switched off.
void ScreenCars::SetCurrentPage(int index) {
    _currentPage = index;
    ShowPage();
}

void ScreenCars::NextCar() {
    // On the last of nine pages, 8 + 1 is clamped back to 8. The inner max keeps the upper bound
    // from falling to -1 when there are no pages, because std::clamp is undefined with its bounds
    // reversed.
    _currentPage = std::clamp(_currentPage + 1, 0, std::max(_countPage - 1, 0));
    ShowPage();
    FocusAfterChange();
}

void ScreenCars::LastCar() {
    _currentPage = std::clamp(_currentPage - 1, 0, std::max(_countPage - 1, 0));
    ShowPage();
    FocusAfterChange();
}

// The arrows and dots depend on the page number alone and are set even without a garage.
// Everything after that needs the garage, and the three refreshes at the end read _currentCar, so
// it has to be settled before them.
void ScreenCars::ShowPage() {
    if (ui::Button* last = _lastCarButton.Get()) last->SetInteractable(_currentPage != 0);
    if (ui::Button* next = _nextCarButton.Get()) next->SetInteractable(_currentPage + 1 != _countPage);
    for (std::size_t k = 0; k < _dotButtonList.size(); ++k) {
        if (ui::Button* dot = _dotButtonList[k].Get()) dot->SetInteractable(static_cast<int>(k) != _currentPage);
    }
    GarageController* garage = Garage();
    if (!garage) return;
    _currentCar = garage->GetCarByIndex(_currentPage);
    garage->ChooseCar(_currentCar);
    // Read back after choosing: the panels follow the car the garage reports as current, which
    // need not be the one asked for.
    _currentCar = garage->CurrentTypeCar();
    ShowInformationCar();
    UpdateComparativeCarParameters();
    UpdateMoneyMultiplier();
}

// Sorts the car into one of four cases. An owned car shows its paint, a car for money shows the
// price and buy button, and a car with another unlock type gets the daily-reward status. A car
// that is not owned and has no shop entry shows an empty status and nothing to buy.
void ScreenCars::ShowInformationCar() {
    GarageController* garage = Garage();
    ShopCarController* shop = Shop();
    UpgradeController* upgrades = MainMenuGame::IsAwake() ? MainMenuGame::Instance()->GetUpgradeController() : nullptr;
    const CarShopInformation* entry = shop ? shop->GetCarShopInformation(_currentCar) : nullptr;
    const bool owned = DataManager::Instance()->IsUnlockCar(_currentCar);

    const auto parameters = garage ? garage->GetCarMainParameters(_currentCar) : nullptr;
    // The enum's name stands in when the garage has no parameters for the car or their name is
    // empty.
    screens::SetText(_carNameText, parameters && !parameters->name.empty() ? parameters->name : std::string(EnumName(_currentCar)));
    // Pages count from zero inside and from one on screen: page 0 of 9 reads "1/9". The max avoids
    // "1/0" when there are no pages.
    screens::SetText(_pageText, std::to_string(_currentPage + 1) + "/" + std::to_string(std::max(_countPage, 1)));

    float targetAlpha = 0.0f;
    bool buyEnabled = false;
    std::string status;
    ui::Color statusColor = ui::Rgb(0x7CE39B);
    if (owned) {
        // The pool is shared by all cars, so it is cleared first. Otherwise a car with five
        // colours shown after one with eight would keep three swatches of the other car.
        for (const auto& b : _colorButtons) {
            if (ColorButton* button = b.Get()) button->GetGameObject().SetActive(false);
        }
        std::size_t used = 0;
        Ref<ScreenCars> self(this);
        // Both arms of the conditional give a vector value that lives as long as the loop, and
        // without a shop entry it is empty.
        for (TypeColorEnum color : entry ? entry->SupportColor() : std::vector<TypeColorEnum>{}) {
            const ColorCarData* record = upgrades ? upgrades->GetColorCarData(color) : nullptr;
            if (!record) {
                if (garage) {
                    garage->ReportOnce("color:" + std::string(EnumName(color)),
                                       "The colour " + std::string(EnumName(color)) + " offered for " +
                                           std::string(EnumName(_currentCar)) + " has no colour record; it is not offered");
                }
                // Skipping happens before `used` moves on, so a colour without a record leaves no
                // gap in the grid.
                continue;
            }
            if (used >= _colorButtons.size()) break;
            if (ColorButton* button = _colorButtons[used++].Get()) {
                button->GetGameObject().SetActive(true);
                button->Init(*record, [self] {
                    if (self) self->UpdateColor();
                });
            }
        }
        // An owned car without a single usable colour keeps the paint panel away.
        screens::SetAnimator(_colorPanelAnimator, used > 0 ? 1 : 0);
        status = Text("garage_selected");
    } else {
        screens::SetAnimator(_colorPanelAnimator, 0);
        if (entry && entry->CarUnlockType() == UnlockType::Money) {
            screens::SetText(_costBuyCarText, std::to_string(entry->Cost()));
            targetAlpha = 1.0f;
            buyEnabled = true;
            status = Text("garage_for_sale");
            statusColor = ui::Theme::Gold;
        } else if (entry) {
            status = Text("garage_daily_reward");
            statusColor = ui::Rgb(0x9FD4FF);
        }
    }
    if (ui::CanvasGroup* group = _buyButtonCanvasGroup.Get()) {
        // Quick paging can start a new fade while the last is still running; the old one is ended
        // first, or both would write the same alpha.
        tween::TweenManager::Instance().KillTarget(group);
        ui::FadeTo(*group, targetAlpha, kBuyFadeSeconds);
        // A group faded to zero still lies over the screen, so it must also stop catching the
        // pointer when there is nothing to buy.
        group->SetBlocksRaycasts(buyEnabled);
    }
    if (ui::Button* buy = _buyCarButton.Get()) buy->SetInteractable(buyEnabled);
    screens::SetActive(dailyRewardPanel, !owned && entry && entry->CarUnlockType() == UnlockType::DailyReward);
    screens::SetText(_statusText, status);
    if (ui::Label* label = _statusText.Get()) label->SetColor(statusColor);
}

// Choosing one colour takes the worn mark off another, so each visible swatch is refreshed and not
// just the one pressed. The garage is then asked to show the car again, after the profile has the
// new choice.
void ScreenCars::UpdateColor() {
    for (const auto& b : _colorButtons) {
        ColorButton* button = b.Get();
        if (button && button->GetGameObject().ActiveSelf()) button->UpdateInfo();
    }
    if (GarageController* garage = Garage()) garage->ShowCar(_currentCar);
}

void ScreenCars::UpdateComparativeCarParameters() {
    CarParametersPanel* panel = _carParametersPanel.Get();
    GarageController* garage = Garage();
    if (!panel || !garage) return;
    // The comparison (its title with it) shows for every car but the first.
    const bool shown = _currentCar != TypeCarEnum::Car1;
    if (Transform* compare = panel->GetTransform().Parent()) compare->GetGameObject().SetActive(shown);
    if (!shown) return;
    const auto first = garage->GetCarMainParameters(TypeCarEnum::Car1);
    screens::SetText(_compareTitle,
                     screens::FormatWith(Text("garage_compare"), first && !first->name.empty() ? first->name : "Car1"));
    // The bars: the first car's mark and the best of the row give each figure its scale.
    const CarParameters base = garage->GetComparativeParameters(TypeCarEnum::Car1);
    for (const auto& [type, value] : base) {
        // Starts from the first car's own value, so the scale is never smaller than its mark. If
        // the first car has 0 and the others 12 and 30, the row gets SetRange(0, 30).
        float best = value;
        for (int k = 0; k < garage->CountCars(); ++k) {
            const CarParameters other = garage->GetComparativeParameters(garage->GetCarByIndex(k));
            // A car that lacks this figure is passed over and does not count as zero.
            if (const auto it = other.find(type); it != other.end()) best = std::max(best, it->second);
        }
        if (CarParameter* row = panel->Find(type)) row->SetRange(value, best);
    }
    // Comes after the ranges, because each bar is drawn against the range set for its row.
    for (const auto& [type, value] : garage->GetCurrentCarComparativeParameters()) panel->UpdateView(type, value);
}

// Kept apart from the comparison, which returns early for the first car, while the multiplier is
// shown for that car too. Without parameters the label keeps its last text.
void ScreenCars::UpdateMoneyMultiplier() {
    CarParametersPanel* panel = _carParametersPanel.Get();
    GarageController* garage = Garage();
    if (!panel || !garage) return;
    if (const auto parameters = garage->GetCarMainParameters(_currentCar)) panel->SetMoneyMultiplier(parameters->MoneyMultiplier());
}

void ScreenCars::BuyCar() {
    ShopCarController* shop = Shop();
    GarageController* garage = Garage();
    DataManager* profile = DataManager::Instance();
    const CarShopInformation* entry = shop ? shop->GetCarShopInformation(_currentCar) : nullptr;
    // Only a car still for sale can be bought; the button is away otherwise, and money spent
    // on a car already owned would buy nothing.
    if (!entry || !garage || profile->IsUnlockCar(_currentCar) || entry->CarUnlockType() != UnlockType::Money) return;
    // The order matters: the money is taken first, and a refusal unlocks nothing and opens the
    // add-money popup. After a success the car is unlocked before ShowInformationCar runs, as that
    // method reads the ownership to swap the buy panel for the paint.
    if (profile->SpendMoney(entry->Cost())) {
        screens::Click(_buttonBuyAudioClip);
        shop->UnlockCar(_currentCar);
        // ShowPage chose this car while it was still for sale; it is chosen again now that it is
        // owned.
        garage->ChooseCar(_currentCar);
        ShowInformationCar();
        if (AchievementsController::IsAwake()) AchievementsController::Instance()->Increment(StatisticValues::BuyCar, 1);
        CheckUnlockCar();
        AnalyticsEventsBus::SendBuyCarEvent(_currentCar);
        // Must follow ShowInformationCar, which has by now disabled the buy button and marked the
        // worn colour, since both steer where the focus goes.
        FocusAfterChange();
    } else {
        screens::Click(_buttonClickAudioClip);
        if (GUIController::IsAwake()) GUIController::Instance()->ShowScreen<ScreenPopupAddMoney>(false);
    }
}

void ScreenCars::CheckUnlockCar() {
    if (!DataManager::IsAwake() || !AchievementsController::IsAwake()) return;
    const DataManager* profile = DataManager::Instance();
    AchievementsController* achievements = AchievementsController::Instance();
    bool all = true;
    // Walks the enum by number, so Car1 to Car9 have to stay consecutive. A car added after Car9
    // would not be required until this bound is moved.
    for (int car = static_cast<int>(TypeCarEnum::Car1); car <= static_cast<int>(TypeCarEnum::Car9); ++car) {
        all = all && profile->IsUnlockCar(static_cast<TypeCarEnum>(car));
    }
    if (all) {
        achievements->Increment(StatisticValues::UnlockAllCar, 1);
        achievements->Increment(StatisticValues::BuyCar, 1);
    }
    if (profile->IsUnlockCar(TypeCarEnum::Car6)) achievements->Increment(StatisticValues::BuyExpensiveCar, 1);
}

// Decides whether key and gamepad input is meant for this screen. The list is searched as well as
// the stack, so a shown popup or message that is not in the stack also takes the input away.
bool ScreenCars::HasInputFocus() const {
    if (!IsShowed() || !GUIController::IsAwake()) return false;
    const GUIController* gui = GUIController::Instance();
    if (gui->CountScreenInStack() > 0) return false;
    for (const GUIScreen* screen : gui->Screens()) {
        const ScreenLayer layer = screen->GetScreenLayer();
        if (screen->IsShowed() && (layer == ScreenLayer::Popup || layer == ScreenLayer::Message)) return false;
    }
    return true;
}

// On these controls left and right still change the page. A paint swatch is deliberately not among
// them, and Update then leaves the keys to the event system.
bool ScreenCars::IsPagingControl(const ui::Selectable* s) const {
    if (!s) return false;
    if (s == _nextCarButton.Get() || s == _lastCarButton.Get() || s == _buyCarButton.Get()) return true;
    return std::any_of(_dotButtonList.begin(), _dotButtonList.end(), [s](const Ref<ui::Button>& d) { return d.Get() == s; });
}

int ScreenCars::PagingInput() {
    const engine::InputState& in = engine::Input::State();
    int direction = 0;
    if (in.GetKeyDown(engine::Key::Left) || in.GetGamepadButtonDown(engine::GamepadButton::DPadLeft) ||
        in.GetGamepadButtonDown(engine::GamepadButton::LeftShoulder)) {
        direction = -1;
    }
    // Tested after the left side, so right wins when both go down in the same frame, and a fresh
    // push of the stick overrides both.
    if (in.GetKeyDown(engine::Key::Right) || in.GetGamepadButtonDown(engine::GamepadButton::DPadRight) ||
        in.GetGamepadButtonDown(engine::GamepadButton::RightShoulder)) {
        direction = 1;
    }
    // The left stick pages once each time it is pushed past half way.
    const float x = in.GamepadConnected() ? in.GetGamepadAxis(engine::GamepadAxis::LeftX) : 0.0f;
    // Stick readings of 0.2, 0.6, 0.9, 0.3 and 0.7 become 0, 1, 1, 0 and 1, so a page turns at the
    // second and fifth only. Without a gamepad the reading is 0, which also clears the remembered
    // direction.
    const int stick = x > kStickThreshold ? 1 : (x < -kStickThreshold ? -1 : 0);
    if (stick != 0 && stick != _stickDirection) direction = stick;
    _stickDirection = stick;
    return direction;
}

void ScreenCars::Update() {
    // Read before the early returns, so that the stick's state stays current while a popup has the
    // input. A stick still held when the popup closes then does not count as a new push.
    const int direction = PagingInput();
    ui::EventSystem* events = ui::EventSystem::Current();
    if (!events || !HasInputFocus()) return;
    // The focus as LateUpdate last saw it, from before the present key press. The event system's
    // current focus may already have moved.
    ui::Selectable* before = _focusBefore.Get();
    const bool beforeFocusable = before && events->IsFocusable(*before);
    // Left and right belong to the paint colours while one has the focus, and to another
    // screen's buttons while they have it; otherwise they page.
    if (beforeFocusable && !IsPagingControl(before)) return;
    const engine::InputState& in = engine::Input::State();
    // Held keys count here and not just fresh presses, so the focus is also put back on frames in
    // which the event system moves it while the key stays down.
    const bool horizontal = in.GetKey(engine::Key::Left) || in.GetKey(engine::Key::Right) ||
                            in.GetGamepadButton(engine::GamepadButton::DPadLeft) ||
                            in.GetGamepadButton(engine::GamepadButton::DPadRight) || _stickDirection != 0;
    // The event system has already moved (or started) the focus for the same press: undo it.
    if (horizontal) events->SetFocus(beforeFocusable ? before : nullptr);
    // Comes after the focus has been put back, because a held key needs that step even when it
    // turns no page.
    if (direction == 0) return;
    screens::Click(_buttonClickAudioClip);
    if (direction > 0) {
        NextCar();
    } else {
        LastCar();
    }
}

// Records the focus after Update has done its own changes, which gives the next frame's Update its
// "before" value.
void ScreenCars::LateUpdate() {
    if (const ui::EventSystem* events = ui::EventSystem::Current()) _focusBefore = events->Focused();
}

void ScreenCars::FocusAfterChange() {
    ui::EventSystem* events = ui::EventSystem::Current();
    // The focus is moved just for players who navigate by keys or gamepad; with the pointer in use
    // it stays where it is.
    if (!events || !events->KeyboardNavigating() || !HasInputFocus()) return;
    ui::Selectable* want = nullptr;
    // The order of preference is a buy button that can be pressed, then the worn colour right
    // after a purchase, then the next arrow, and finally the back arrow. The buy button works as
    // the test for a car on sale because ShowInformationCar sets its state.
    if (ui::Button* buy = _buyCarButton.Get(); buy && buy->Interactable()) {
        want = buy;
    } else if (DataManager::Instance()->IsUnlockCar(_currentCar) && _colorPanelAnimator &&
               _colorPanelAnimator->CurrentState() == 1 && events->Focused() == _buyCarButton.Get()) {
        // Just bought: the paint colours have come, the car's own colour takes the focus.
        for (const auto& b : _colorButtons) {
            ColorButton* button = b.Get();
            if (button && button->GetGameObject().ActiveSelf() && button->_selectPanel &&
                button->_selectPanel->ActiveSelf()) {
                want = button->_selectButton.Get();
            }
        }
    }
    if (!want) {
        ui::Button* next = _nextCarButton.Get();
        // On the last page the next arrow is disabled, so the focus goes to the back arrow.
        want = next && next->Interactable() ? next : _lastCarButton.Get();
    }
    if (!want) return;
    // A panel still growing in is not focusable yet: it takes the focus once it has come.
    events->FocusWhenReady(want, kPendingFocusSeconds);
}

// Escape closes the panel and gives the bottom bar its selection back.
void ScreenCars::BackButton() {
    if (!GUIController::IsAwake()) return;
    GUIController* gui = GUIController::Instance();
    // Restoring the title and the selected car belongs to Hide and OnHide; this method adds only
    // the bottom bar's selection.
    gui->HideScreen(*this);
    if (ScreenBottom* bottom = gui->FoundScreen<ScreenBottom>()) bottom->SetNewSpriteButton(nullptr);
}

}  // namespace game
