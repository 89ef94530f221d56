/*
 * Builds one paint swatch from UI parts and keeps it in step with the player's profile. Build
 * creates the chip with its locked, owned and worn overlays and hands them to the component; Init
 * binds a colour record and a refresh callback, and UpdateInfo decides which overlays show. A
 * click leads to SelectColor, which paints or buys through the profile and then runs the callback,
 * so that the owner can redraw its swatches. Until Init has stored a record, UpdateInfo and
 * SelectColor return without effect.
 */
#include "game/car/screens/ColorButton.h"

#include "game/achievements/AchievementsController.h"
#include "game/car/screens/ScreenPopupAddMoney.h"
#include "game/core/DataManager.h"
#include "game/core/MainMenuGame.h"
#include "game/gui/GUIController.h"
#include "game/missions/screens/ScreenParts.h"
#include "game/quests/DailyQuestManager.h"
#include "game/services/AnalyticsEventsBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {
namespace {

// Shared by both ways of painting, picking an owned colour and buying a new one. The quest and the
// statistic are guarded separately, so one still counts when the other's manager is absent.
void CountColorChange() {
    DailyQuestManager* quests = MainMenuGame::IsAwake() ? MainMenuGame::Instance()->GetDailyQuestManager() : nullptr;
    if (quests) quests->HandleQuestEvent(DailyQuestType::ChangeColor, 1);
    if (AchievementsController::IsAwake()) AchievementsController::Instance()->Increment(StatisticValues::ChangeColor, 1);
}

// Null means that the selected car has no record in the profile, which the callers treat as "not
// owned". They use the pointer at once and do not keep it.
const CarData* SelectedCar(const DataManager& profile) {
    for (const CarData& car : profile.PlayerData().CarData) {
        if (car.TypeCar() == profile.PlayerData().SelectCar) return &car;
    }
    return nullptr;
}

}  // namespace

ColorButton* ColorButton::Build(Transform& parent, const std::string& name) {
    GameObject* go = ui::CreateUiObject(name, &parent);
    // The 44 units below the chip hold the price or reward row, which starts at kSize + 6 and is
    // 36 high: with kSize 96 it ends at 138 of 140.
    ui::RectTransform::Of(*go)->PlaceAt(ui::Anchor::TopLeft, {0, 0}, {kSize, kSize + 44.0f});

    // A round paint chip.
    ui::Button* button =
        ui::CreateButton(go->GetTransform(), "Swatch", "", "", ui::ButtonStyle::Round(ui::Color(1.0f), ui::Color(1.0f), kSize));
    ui::RectTransform::Of(button->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 0}, {kSize, kSize});
    // Init tints this image; without a "Face" child the reference stays null and Init skips the
    // colouring.
    Transform* faceTransform = button->GetTransform().Find("Face");
    ui::Image* face = faceTransform ? faceTransform->GetGameObject().GetComponent<ui::Image>() : nullptr;

    // Not owned yet: a dark veil with a lock, and under the chip the price or the reward day.
    GameObject* lock = ui::CreateUiObject("Lock", &go->GetTransform());
    ui::RectTransform::Of(*lock)->StretchFill();
    ui::Image* veil = ui::CreateImage(lock->GetTransform(), "Veil", "circle", ui::Rgba(0x0A0F1A80));
    // The veil lies over the button, and a locked colour is bought by clicking that button, so the
    // veil must let the pointer through. The other images laid over the swatch opt out for the
    // same reason.
    veil->SetRaycastTarget(false);
    veil->GetRectTransform().PlaceAt(ui::Anchor::Top, {0, 0}, {kSize, kSize});
    ui::Image* padlock = ui::CreateImage(lock->GetTransform(), "Padlock", "lock", ui::Rgba(0xFFFFFFE6));
    padlock->SetRaycastTarget(false);
    padlock->GetRectTransform().PlaceAt(ui::Anchor::Top, {0, 27}, {42, 42});
    GameObject* price = ui::CreateUiObject("Price", &lock->GetTransform());
    ui::RectTransform::Of(*price)->PlaceAt(ui::Anchor::Top, {0, kSize + 6.0f}, {kSize + 14.0f, 36});
    ui::Image* coin = ui::CreateImage(price->GetTransform(), "Coin", "coin", ui::Theme::Gold);
    coin->SetRaycastTarget(false);
    coin->GetRectTransform().PlaceAt(ui::Anchor::Left, {2, 0}, {28, 28});
    ui::Label* cost = ui::CreateLabel(price->GetTransform(), "Cost", "", 28.0f, ui::Theme::Gold, ui::TextAlignment::MiddleLeft);
    cost->SetBold(true);
    screens::FitOneLine(*cost, 18, 28);
    cost->GetRectTransform().StretchFill(34, 0, 0, 0);
    GameObject* reward = ui::CreateUiObject("DailyReward", &lock->GetTransform());
    // Same rectangle as the price row: UpdateInfo shows one or the other by the record's unlock
    // type.
    ui::RectTransform::Of(*reward)->PlaceAt(ui::Anchor::Top, {0, kSize + 6.0f}, {kSize + 14.0f, 36});
    ui::Image* star = ui::CreateImage(reward->GetTransform(), "Star", "star", ui::Rgb(0x9FD4FF));
    star->SetRaycastTarget(false);
    star->GetRectTransform().PlaceAt(ui::Anchor::Left, {4, 0}, {26, 26});
    ui::Label* day = ui::CreateLabel(reward->GetTransform(), "Day", "", 26.0f, ui::Rgb(0x9FD4FF), ui::TextAlignment::MiddleLeft);
    day->SetBold(true);
    screens::FitOneLine(*day, 16, 26);
    day->GetRectTransform().StretchFill(32, 0, 0, 0);

    // Owned: a small check under the chip.
    GameObject* unlock = ui::CreateUiObject("Unlock", &go->GetTransform());
    ui::RectTransform::Of(*unlock)->PlaceAt(ui::Anchor::Top, {0, kSize + 8.0f}, {30, 30});
    ui::Image* owned = ui::CreateImage(unlock->GetTransform(), "Owned", "check", ui::Rgb(0x7CE39B));
    owned->SetRaycastTarget(false);
    owned->GetRectTransform().StretchFill();

    // The car wears it: an accent ring round the chip and a check badge, over everything.
    GameObject* select = ui::CreateUiObject("Select", &go->GetTransform());
    ui::RectTransform::Of(*select)->PlaceAt(ui::Anchor::Top, {0, -10}, {kSize + 20.0f, kSize + 20.0f});
    ui::Image* ring = ui::CreateImage(select->GetTransform(), "Ring", "ring:6", ui::Theme::Accent);
    ring->SetRaycastTarget(false);
    ring->GetRectTransform().StretchFill();
    ui::Image* disc = ui::CreateImage(select->GetTransform(), "Badge", "circle", ui::Theme::Accent);
    disc->SetRaycastTarget(false);
    disc->GetRectTransform().PlaceAt(ui::Anchor::TopRight, {-2, 2}, {40, 40});
    ui::Image* check = ui::CreateImage(disc->GetTransform(), "Check", "check", ui::Theme::TextLight);
    check->SetRaycastTarget(false);
    check->GetRectTransform().StretchFill(7, 7, 7, 7);

    // The references are filled in after the component is attached, so Awake may find no button
    // yet. Wire then leaves _wired unset, and its call from Init does the hook-up.
    auto* colorButton = go->AddComponent<ColorButton>();
    colorButton->_selectButton = button;
    colorButton->_colorImage = face;
    colorButton->_lockPanel = lock;
    colorButton->_unlockPanel = unlock;
    colorButton->_selectPanel = select;
    colorButton->_costText = cost;
    colorButton->_dailyRewardValue = day;
    colorButton->_pricePanel = price;
    colorButton->_dailyRewardPanel = reward;
    select->SetActive(false);
    return colorButton;
}

void ColorButton::Awake() { Wire(); }

// Once: Init runs at every page, and a second listener would buy twice.
void ColorButton::Wire() {
    ui::Button* b = _selectButton.Get();
    // _wired is set only once there is a button, so an early call does not block a later one.
    if (_wired || !b) return;
    _wired = true;
    Ref<ColorButton> self(this);
    b->OnClick().AddListener([self] {
        if (self) self->SelectColor();
    });
}

// Swatches are reused from page to page, so this replaces the earlier record and callback. The
// record is copied, and the swatch does not depend on how long the caller's one lives.
void ColorButton::Init(const ColorCarData& curColorCarData, std::function<void()> updateColor) {
    Wire();
    _curColorCarData = curColorCarData;
    _updateColorAction = std::move(updateColor);
    if (ui::Image* swatch = _colorImage.Get()) {
        const glm::vec4 c = curColorCarData.Color();
        swatch->SetColor(ui::Color(c.r, c.g, c.b, 1.0f));
        // The gradient's second colour is the paint at 72% brightness: a channel of 0.5 becomes
        // 0.36.
        swatch->SetGradient(ui::Color(c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, 1.0f));
    }
    UpdateInfo();
}

void ColorButton::UpdateInfo() {
    if (!_curColorCarData || !DataManager::IsAwake()) return;
    const ColorCarData& color = *_curColorCarData;
    const DataManager* profile = DataManager::Instance();
    screens::SetText(_costText, std::to_string(color.Cost()));
    // For a daily-reward colour the cost field carries the day number, so a cost of 5 puts 5 into
    // the "unlock_day" text. Both labels are filled, and the panels below decide which is seen.
    screens::SetText(_dailyRewardValue, screens::FormatWith(screens::Text("unlock_day"), std::to_string(color.Cost())));
    _isBought = profile->IsUnlockColor(color.ColorType());
    screens::SetActive(_lockPanel, !_isBought);
    screens::SetActive(_unlockPanel, _isBought);
    screens::SetActive(_pricePanel, color.ColorUnlockType() == UnlockType::Money);
    screens::SetActive(_dailyRewardPanel, color.ColorUnlockType() == UnlockType::DailyReward);
    const CarData* car = SelectedCar(*profile);
    // The worn mark needs all three: the colour is owned, the selected car has a record, and that
    // record names this colour.
    screens::SetActive(_selectPanel, _isBought && car && car->TypeColor() == color.ColorType());
}

void ColorButton::SelectColor() {
    if (!_curColorCarData || !DataManager::IsAwake()) return;
    // A copy, so the purchase works on one record throughout even if a call on the way binds the
    // swatch anew.
    const ColorCarData color = *_curColorCarData;
    DataManager* profile = DataManager::Instance();
    // Colours belong to an owned car: without one selected nothing could be painted, so
    // nothing is spent either.
    if (!SelectedCar(*profile)) {
        Log::Error("A colour was chosen while the selected car " + std::string(EnumName(profile->PlayerData().SelectCar)) +
                   " is not owned; nothing is bought or painted");
        return;
    }
    if (profile->IsUnlockColor(color.ColorType())) {
        screens::Click(_buttonClickAudioClip);
        profile->ChooseColor(color.ColorType(), true);
        CountColorChange();
    } else if (color.ColorUnlockType() == UnlockType::Money) {
        // The money goes first and the colour is unlocked only when SpendMoney succeeds; it is
        // then chosen too, so a bought colour is worn at once.
        if (profile->SpendMoney(color.Cost())) {
            screens::Click(_buttonBuyAudioClip);
            profile->UnlockColor(color.ColorType(), true);
            profile->ChooseColor(color.ColorType(), true);
            CountColorChange();
            AnalyticsEventsBus::SendBuyColorEvent();
        } else {
            screens::Click(_buttonClickAudioClip);
            if (GUIController::IsAwake()) GUIController::Instance()->ShowScreen<ScreenPopupAddMoney>(false);
        }
    }
    // Runs after a refused purchase and an ungranted reward colour as well; only the early returns
    // above skip it.
    if (_updateColorAction) _updateColorAction();
}

}  // namespace game
