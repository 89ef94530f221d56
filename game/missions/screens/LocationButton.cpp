/*
 * Builds a city card for the menu and keeps its look in step with the saved unlock state. Build
 * creates the widgets and stores handles to them, Init binds the card to a city and a select
 * action, and UpdateInfo switches the panels. A click either runs the select action or, on a
 * locked card without a block message, opens the unlock popup, whose callback runs UpdateInfo
 * again. Init has to come before clicks can do more than play their sound.
 */
#include "game/missions/screens/LocationButton.h"

#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/MainMenuGame.h"
#include "game/gui/GUIController.h"
#include "game/missions/MissionController.h"
#include "game/missions/screens/ScreenLobby.h"
#include "game/missions/screens/ScreenParts.h"
#include "game/missions/screens/ScreenPopupUnlockLocation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Widgets.h"

namespace game {
namespace {

// Tint for a city's map picture; the plain tile has its own colour, so ShowIcon sets sprite and
// colour together.
constexpr ui::Color kMapColor = ui::Rgb(0xD6E4FF);
constexpr ui::Color kPlainTileColor = ui::Rgb(0x2C3D5E);

// A dark rounded strip with an optional icon and a label that fits, for short notes on a card.
ui::Label* Note(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                const std::string& icon, const std::string& text, const ui::Color& color, GameObject** out) {
    // The strip's root goes back through out, so the caller can switch background, icon and text
    // together. The pointer is written without a check and must not be null.
    GameObject* go = ui::CreateUiObject(name, &parent);
    ui::RectTransform::Of(*go)->PlaceAt(ui::Anchor::Bottom, position, size);
    // Half the height goes into the sprite name: a strip 72 high uses rounded:36.
    ui::Image* back = ui::CreateImage(go->GetTransform(), "Back", "rounded:" + std::to_string(static_cast<int>(size.y / 2)),
                                      ui::Rgba(0x0B1222E6));
    back->SetType(ui::ImageType::Sliced);
    // Decorations do not take pointer hits, which leaves the clicks to the button they sit on.
    back->SetRaycastTarget(false);
    ui::RectTransform::Of(back->GetGameObject())->StretchFill();
    float left = 18.0f;
    if (!icon.empty()) {
        ui::Image* i = ui::CreateImage(go->GetTransform(), "Icon", icon, color);
        i->SetRaycastTarget(false);
        ui::RectTransform::Of(i->GetGameObject())->PlaceAt(ui::Anchor::Left, {16, 0}, {size.y * 0.55f, size.y * 0.55f});
        // Text starts 8 units after the icon: at height 72 the icon is 39.6 wide from 16 to 55.6,
        // and the label begins at 63.6.
        left = 24.0f + size.y * 0.55f;
    }
    ui::Label* label = ui::CreateLabel(go->GetTransform(), "Text", text, 26, color);
    label->SetBold(true);
    label->SetBestFit(true, 16, 26);
    ui::RectTransform::Of(label->GetGameObject())->StretchFill(left, 4, 16, 4);
    *out = go;
    return label;
}

// The result may be null when the menu root is absent, so callers must check it.
MissionController* MenuMissions() {
    MainMenuGame* root = MenuRoot();
    return root ? root->GetMissionController() : nullptr;
}

}  // namespace

// The type given here later decides the selected mark, the progress count and the value passed to
// the select action. The unlock state comes from the information given to Init, so both must
// describe the same city.
LocationButton* LocationButton::Build(Transform& parent, TypeLocationEnum typeLocation, bool withProgress) {
    const float height = withProgress ? kHeightWithProgress : kHeight;
    ui::ButtonStyle style{ui::Theme::Panel, ui::Theme::PanelDeep, ui::Theme::TextLight, ui::Theme::CornerRadius};
    ui::Button* button = ui::CreateButton(parent, "Location" + std::to_string(static_cast<int>(typeLocation)), "", "", style);
    button->SetPressScale(0.97f);
    GameObject& go = button->GetGameObject();
    ui::RectTransform::Of(go)->PlaceAt(ui::Anchor::Center, {0, 0}, {kWidth, height});
    Transform& card = go.GetTransform();

    // The selected frame sits behind the face, so it shows as a rim round the card.
    ui::Image* frame = ui::CreateImage(card, "Selected", "rounded:38", ui::Theme::Accent);
    frame->SetType(ui::ImageType::Sliced);
    frame->SetRaycastTarget(false);
    // Negative insets make the frame reach 10 units past the card on every side, and that overhang
    // is the visible rim.
    ui::RectTransform::Of(frame->GetGameObject())->StretchFill(-10, -10, -10, -10);
    frame->GetTransform().SetSiblingIndex(0);

    // The map well and the city's map.
    ui::Image* well = ui::CreateImage(card, "Map", "rounded:20", ui::Theme::PanelInset);
    well->SetType(ui::ImageType::Sliced);
    well->SetRaycastTarget(false);
    ui::RectTransform::Of(well->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 18}, {kMapSide, kMapSide});
    // Starts as the plain tile; ShowIcon swaps in the city's picture once Init has supplied the
    // information.
    ui::Image* map = ui::CreateImage(well->GetTransform(), "Picture", kPlainTileSprite, kPlainTileColor);
    map->SetRaycastTarget(false);
    ui::RectTransform::Of(map->GetGameObject())->StretchFill(6, 6, 6, 6);

    // Open: a pin on the map's corner.
    GameObject* open = ui::CreateUiObject("Unlocked", &well->GetTransform());
    ui::RectTransform::Of(*open)->StretchFill();
    ui::Image* pin = ui::CreateImage(open->GetTransform(), "Pin", "pin", ui::Theme::Accent);
    pin->SetRaycastTarget(false);
    ui::RectTransform::Of(pin->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {14, 14}, {44, 44});

    // Locked: the map dimmed under a lock, and below it how to open the city.
    GameObject* locked = ui::CreateUiObject("Locked", &well->GetTransform());
    // This panel is a child of the map well, so the veil dims the map alone and the city's name
    // below stays clear.
    ui::RectTransform::Of(*locked)->StretchFill();
    ui::Image* veil = ui::CreateImage(locked->GetTransform(), "Veil", "rounded:20", ui::Rgba(0x070C18B0));
    veil->SetType(ui::ImageType::Sliced);
    veil->SetRaycastTarget(false);
    ui::RectTransform::Of(veil->GetGameObject())->StretchFill();
    ui::Image* disc = ui::CreateImage(locked->GetTransform(), "LockBack", "circle", ui::Rgba(0x0B1222F0));
    disc->SetRaycastTarget(false);
    ui::RectTransform::Of(disc->GetGameObject())->PlaceAt(ui::Anchor::Center, {0, -36}, {116, 116});
    ui::Image* lock = ui::CreateImage(disc->GetTransform(), "Lock", "lock", ui::Theme::Gold);
    lock->SetRaycastTarget(false);
    ui::RectTransform::Of(lock->GetGameObject())->StretchFill(26, 24, 26, 28);
    // The hint and the message below share one position and size, so only one of them may be
    // active at a time; UpdateInfo chooses which.
    GameObject* hint = nullptr;
    Note(locked->GetTransform(), "Hint", {0, -16}, {270, 72}, "play", screens::Text("watch_to_unlock"), ui::Theme::TextLight,
         &hint);
    GameObject* blocked = nullptr;
    Note(locked->GetTransform(), "Message", {0, -16}, {270, 72}, "", screens::Text("location_locked"), ui::Theme::TextMuted,
         &blocked);

    ui::Label* name = ui::CreateLabel(card, "Name", "", 40, ui::Theme::TextLight);
    name->SetBold(true);
    name->SetShadow(ui::Rgba(0x00000060), {0, 3});
    screens::FitOneLine(*name, 22, 40);
    // The name spans 322 to 378 from the card's top, which leaves 8 units before the progress pill
    // at 386.
    ui::RectTransform::Of(name->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 322}, {kWidth - 30, 56});

    GameObject* progress = nullptr;
    ui::Label* progressLabel = nullptr;
    // Without progress, the panel and label handles are stored as null and the card uses the lower
    // height.
    if (withProgress) {
        progress = screens::CreatePill(card, "Progress", ui::Anchor::Top, {0, 386}, {200, 54}, ui::Theme::PanelInset);
        ui::Image* cup = ui::CreateImage(progress->GetTransform(), "Icon", "trophy", ui::Theme::Gold);
        cup->SetRaycastTarget(false);
        ui::RectTransform::Of(cup->GetGameObject())->PlaceAt(ui::Anchor::Left, {20, 0}, {34, 34});
        progressLabel = ui::CreateLabel(progress->GetTransform(), "Count", "", 32, ui::Theme::Gold);
        progressLabel->SetBold(true);
        screens::FitOneLine(*progressLabel, 20, 32);
        ui::RectTransform::Of(progressLabel->GetGameObject())->StretchFill(62, 2, 20, 2);
    }

    // The check on the corner of a chosen city, over everything else.
    GameObject* selected = ui::CreateUiObject("Check", &card);
    ui::RectTransform::Of(*selected)->PlaceAt(ui::Anchor::TopRight, {18, -18}, {66, 66});
    ui::Image* badge = ui::CreateImage(selected->GetTransform(), "Back", "circle", ui::Theme::Accent);
    badge->SetRaycastTarget(false);
    ui::RectTransform::Of(badge->GetGameObject())->StretchFill();
    ui::Image* tick = ui::CreateImage(selected->GetTransform(), "Tick", "check", ui::Theme::TextLight);
    tick->SetRaycastTarget(false);
    ui::RectTransform::Of(tick->GetGameObject())->StretchFill(14, 14, 14, 14);

    auto* b = go.AddComponent<LocationButton>();
    b->typeLocation = typeLocation;
    b->selectButton = button;
    b->locationIconImage = map;
    b->lockPanel = locked;
    b->unlockPanel = open;
    b->selectPanel = selected;
    b->selectFrame = &frame->GetGameObject();
    b->lockMessagePanel = blocked;
    b->unlockHintPanel = hint;
    b->progressPanel = progress;
    b->progressText = progressLabel;
    b->nameLocationText = name;
    // Nothing is known about the city until Init: a plain closed card.
    frame->GetGameObject().SetActive(false);
    selected->SetActive(false);
    open->SetActive(false);
    blocked->SetActive(false);
    if (progress) progress->SetActive(false);
    return b;
}

// May be called again to bind the card to new information or another action; the flags, picture,
// name and click listener are all replaced.
void LocationButton::Init(const LocationInformation& information, bool blockMessage, bool progress, SelectAction action) {
    locationInformation = information;
    needBlockMessage = blockMessage;
    needProgress = progress;
    selectAction = std::move(action);
    ShowIcon();
    screens::SetText(nameLocationText, screens::Text(information.NameLocation()));
    if (ui::Button* b = selectButton.Get()) {
        // Without this, a second Init would leave two listeners and one click would select twice.
        // It also drops click listeners that other code has added to this button.
        b->OnClick().RemoveAllListeners();
        // The listener holds a handle and tests it, so a click that comes after the card is gone
        // does nothing.
        Ref<LocationButton> self(this);
        b->OnClick().AddListener([self] {
            if (self) self->SelectLocation();
        });
    }
    // Comes last because it reads the information and both flags stored above.
    UpdateInfo();
}

void LocationButton::ShowIcon() {
    ui::Image* image = locationIconImage.Get();
    if (!image || !locationInformation) return;
    const std::string& icon = locationInformation->IconLocationSprite();
    // Without its picture (logged where the pictures are registered) the card keeps a plain tile.
    if (!icon.empty() && ui::HasCoverageImage(icon)) {
        image->SetSprite(icon);
        image->SetColor(kMapColor);
    } else {
        // Set explicitly, so a card bound again to a city without a picture does not keep the
        // previous city's map.
        image->SetSprite(kPlainTileSprite);
        image->SetColor(kPlainTileColor);
    }
}

// Reads the unlock state anew and keeps it in isUnlock, which SelectLocation relies on. Whatever
// unlocks a city or changes the current one must cause this to run, or the card shows and acts on
// the old state.
void LocationButton::UpdateInfo() {
    if (!locationInformation) return;
    const TypeLocationEnum location = locationInformation->TypeLocation();
    isUnlock = DataManager::Instance()->IsUnlockLocation(location);
    screens::SetActive(lockPanel, !isUnlock);
    // A locked card shows either the message or the watch hint, depending on needBlockMessage; an
    // unlocked card shows neither.
    screens::SetActive(lockMessagePanel, !isUnlock && needBlockMessage);
    screens::SetActive(unlockHintPanel, !isUnlock && !needBlockMessage);
    screens::SetActive(unlockPanel, isUnlock);
    // A city that is current but still locked gets no mark, since both conditions are required.
    const bool selected = isUnlock && GameManager::Instance()->CurrentTypeLocation() == typeLocation;
    screens::SetActive(selectPanel, selected);
    screens::SetActive(selectFrame, selected);
    if (ui::Label* name = nameLocationText.Get()) name->SetColor(isUnlock ? ui::Theme::TextLight : ui::Theme::TextMuted);
    bool showProgress = isUnlock && needProgress;
    if (isUnlock && needProgress) {
        if (MissionController* missions = MenuMissions()) {
            // Three finished missions out of twelve read as 3/12.
            const int done = DataManager::Instance()->GetCountFinish(typeLocation);
            const int all = missions->GetCountMissionLocation(typeLocation);
            screens::SetText(progressText, std::to_string(done) + "/" + std::to_string(all));
        } else {
            showProgress = false;
            // UpdateInfo can run many times for one card, so the error is logged once and the pill
            // simply stays hidden.
            if (!_reportedNoCount) {
                _reportedNoCount = true;
                Log::Error("The menu has no mission controller: the career progress of " +
                           std::string(EnumName(typeLocation)) + " is not shown");
            }
        }
    }
    screens::SetActive(progressPanel, showProgress);
}

// The click sound plays on every path, even when the card is locked or has no information yet.
void LocationButton::SelectLocation() {
    screens::Click(buttonClickAudioClip);
    if (!locationInformation) return;
    if (isUnlock) {
        // The selected mark is not touched here; it moves when UpdateInfo runs after the current
        // city has changed.
        if (selectAction) selectAction(typeLocation);
        return;
    }
    // The card already displays why it is closed, so no unlock popup is offered.
    if (needBlockMessage) return;
    // Instance is asked for only once the controller is awake; before that the click ends here.
    GUIController* gui = GUIController::IsAwake() ? GUIController::Instance() : nullptr;
    if (!gui) return;
    ScreenPopupUnlockLocation* popup = gui->FoundScreen<ScreenPopupUnlockLocation>();
    if (!popup) {
        Log::Warning("Screen " + FullTypeName<ScreenPopupUnlockLocation>() + " not found!");
        return;
    }
    // The popup may still be open when the card is gone, so its callback tests a handle instead of
    // using a bare pointer.
    Ref<LocationButton> self(this);
    // The popup gets its city and callback before it is shown. The callback only rereads the
    // stored unlock state; it does not unlock anything itself.
    popup->Init(typeLocation, [self] {
        if (self) self->UpdateInfo();
    });
    gui->ShowScreen(*popup, false);
}

}  // namespace game
