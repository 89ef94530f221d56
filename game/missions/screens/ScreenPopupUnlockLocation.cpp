/*
 * Offers a locked city for a rewarded video and carries the answer back to whoever asked. Init
 * must come before the popup is shown: it stores the city and the follow-up action, notes the
 * focused element and fills in the text and picture. Unlock then requests the video, and its
 * callbacks end in Grant or OnVideoNotShown, possibly after the popup has been closed or
 * destroyed. _waitingForVideo spans that time and allows one request at once. Hide gives the
 * keyboard focus back to the element noted by Init.
 */
#include "game/missions/screens/ScreenPopupUnlockLocation.h"

#include "game/ads/AdmobController.h"
#include "game/core/DataManager.h"
#include "game/core/MainMenuGame.h"
#include "game/gui/CustomToast.h"
#include "game/gui/GUIController.h"
#include "game/missions/LocationController.h"
#include "game/missions/screens/LocationButton.h"
#include "game/missions/screens/ScreenLobby.h"
#include "game/missions/screens/ScreenParts.h"
#include "game/quests/DailyQuestManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Widgets.h"

namespace game {

using screens::Text;

namespace {

// Opens the city for good; the popup may be gone by the time a video ends, the city is the
// player's all the same.
void GrantLocation(TypeLocationEnum location) {
    if (DataManager::IsAwake()) DataManager::Instance()->UnlockLocation(location, true);
}

}  // namespace

ScreenPopupUnlockLocation* ScreenPopupUnlockLocation::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenPopupUnlockLocation", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Image* scrim = ui::CreateImage(go->GetTransform(), "Scrim", "white", ui::Theme::Scrim);
    ui::RectTransform::Of(scrim->GetGameObject())->StretchFill();
    scrim->SetRaycastTarget(true);

    constexpr glm::vec2 kPanel{960, 600};
    ui::Image* body = ui::CreatePanel(go->GetTransform(), "Panel", kPanel);
    Transform& panel = *body->GetTransform().Parent();
    ui::RectTransform::Of(panel.GetGameObject())->PlaceAt(ui::Anchor::Center, {0, 20}, kPanel);
    ui::RectTransform::Of(panel.GetGameObject())->SetPivot({0.5f, 0.5f});

    ui::Label* title = ui::CreateLabel(panel, "Title", Text("unlock_location_title"), 64);
    title->SetBold(true);
    title->SetShadow(ui::Rgba(0x00000060), {0, 4});
    screens::FitOneLine(*title, 34, 64);
    ui::RectTransform::Of(title->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 34}, {840, 100});

    // The city's map beside the offer.
    ui::Image* well = ui::CreateImage(panel, "Map", "rounded:20", ui::Theme::PanelInset);
    well->SetType(ui::ImageType::Sliced);
    ui::RectTransform::Of(well->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {56, 156}, {260, 260});
    // Starts as the plain tile; Init swaps in the city's picture when there is one. The inset of 6
    // leaves a rim of the well visible around it.
    ui::Image* map = ui::CreateImage(well->GetTransform(), "Picture", LocationButton::kPlainTileSprite, ui::Rgb(0x2C3D5E));
    ui::RectTransform::Of(map->GetGameObject())->StretchFill(6, 6, 6, 6);
    ui::Image* lockBack = ui::CreateImage(well->GetTransform(), "LockBack", "circle", ui::Rgba(0x0B1222E0));
    ui::RectTransform::Of(lockBack->GetGameObject())->PlaceAt(ui::Anchor::Center, {0, 0}, {104, 104});
    ui::Image* lock = ui::CreateImage(lockBack->GetTransform(), "Lock", "lock", ui::Theme::Gold);
    ui::RectTransform::Of(lock->GetGameObject())->StretchFill(24, 22, 24, 26);

    ui::Label* message = ui::CreateLabel(panel, "Message", "", 40, ui::Theme::TextLight, ui::TextAlignment::MiddleLeft);
    // Only the size range is set here, not the one-line mode of the title, since the message is a
    // whole sentence in a tall box.
    message->SetBestFit(true, 26, 40);
    ui::RectTransform::Of(message->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {352, 156}, {560, 260});

    ui::Button* close = ui::CreateButton(panel, "Close", Text("close"), "close", ui::ButtonStyle::Secondary());
    // Offsets of 220 either side of the centre with a width of 380 leave a gap of 60 between the
    // two buttons.
    ui::RectTransform::Of(close->GetGameObject())->PlaceAt(ui::Anchor::Bottom, {-220, -44}, {380, 116});
    ui::Button* unlock = ui::CreateButton(panel, "Unlock", Text("unlock"), "play", ui::ButtonStyle::Success());
    ui::RectTransform::Of(unlock->GetGameObject())->PlaceAt(ui::Anchor::Bottom, {220, -44}, {380, 116});

    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenPopupUnlockLocation>();
    screen->guiLayer = ScreenLayer::Popup;
    screen->appearEffect = EffectType::Scale;
    screen->panelScreenTransform = ui::RectTransform::Of(panel.GetGameObject());
    screen->closeButton = close;
    screen->unlockButton = unlock;
    screen->titleText = title;
    screen->messageText = message;
    screen->mapImage = map;
    return screen;
}

// The buttons must be in their fields by now, because _wired is set whether or not they are found.
// Unlock and Close play the click themselves, so the listeners do not.
void ScreenPopupUnlockLocation::Awake() {
    if (_wired) return;
    _wired = true;
    Ref<ScreenPopupUnlockLocation> self(this);
    if (ui::Button* b = unlockButton.Get()) b->OnClick().AddListener([self] {
        if (self) self->Unlock();
    });
    if (ui::Button* b = closeButton.Get()) b->OnClick().AddListener([self] {
        if (self) self->Close();
    });
}

void ScreenPopupUnlockLocation::Init(TypeLocationEnum location, Action unlockAction) {
    typeLocation = location;
    onUnlockAction = std::move(unlockAction);
    ui::EventSystem* events = ui::EventSystem::Current();
    // Has to be read before the popup is shown, because OnShow moves the focus to the unlock
    // button.
    _returnFocus = events ? events->Focused() : nullptr;
    // Both stay empty when the scene has no LocationController or it does not know the city; the
    // message then has a blank in place of the name and the map shows the plain tile.
    std::string name;
    std::string icon;
    if (LocationController* locations = engine::FindObjectOfType<LocationController>()) {
        if (const LocationInformation* info = locations->GetLocationInformation(location)) {
            name = Text(info->NameLocation());
            icon = info->IconLocationSprite();
        }
    }
    screens::SetText(messageText, screens::FormatWith(Text("unlock_location_text"), name));
    if (ui::Image* map = mapImage.Get()) {
        // The picture needs both a name and an image behind it. The tint follows the same choice:
        // a light one over a picture, the dark tile colour otherwise.
        const bool hasPicture = !icon.empty() && ui::HasCoverageImage(icon);
        map->SetSprite(hasPicture ? icon : LocationButton::kPlainTileSprite);
        map->SetColor(hasPicture ? ui::Rgb(0x8FA3C4) : ui::Rgb(0x2C3D5E));
    }
}

void ScreenPopupUnlockLocation::Unlock() {
    screens::Click(buttonClickAudioClip);
    // The click has already sounded, so a press during a pending video is heard but requests
    // nothing. Init does not clear this flag; only an answer to the video does.
    if (_waitingForVideo) return;
    _waitingForVideo = true;
    // Copied because Init may put another city on offer before the video ends; the reward must go
    // to the city this request was made for.
    const TypeLocationEnum location = typeLocation;
    const Action action = onUnlockAction;
    Ref<ScreenPopupUnlockLocation> self(this);
    auto notShown = [self] {
        if (self) self->OnVideoNotShown();
    };
    AdmobController::Instance()->ShowRewardedVideo(
        nullptr,
        [self, location, action] {
            // With the popup destroyed, the city is still opened, but the follow-up action and the
            // quest count are skipped.
            if (self) {
                self->Grant(location, action);
            } else {
                GrantLocation(location);
            }
        },
        notShown, notShown);
}

void ScreenPopupUnlockLocation::OnVideoRewarded() { Grant(typeLocation, onUnlockAction); }

void ScreenPopupUnlockLocation::Grant(TypeLocationEnum location, const Action& unlockAction) {
    _waitingForVideo = false;
    // The city is opened before the action runs, so a refresh that reads the saved data already
    // finds it unlocked.
    GrantLocation(location);
    // The player may have closed the popup while the video was pending, so it is hidden only if it
    // still shows.
    if (GUIController::IsAwake() && IsShowed()) GUIController::Instance()->HideScreen(*this);
    if (unlockAction) unlockAction();
    if (MainMenuGame* root = MenuRoot()) {
        if (DailyQuestManager* quests = root->GetDailyQuestManager()) quests->HandleQuestEvent(DailyQuestType::UnlockLocation, 1);
    }
}

// The offer closes and the toast says why: a popup left open over nothing to watch only
// dims the screen.
void ScreenPopupUnlockLocation::OnVideoNotShown() {
    // Cleared first so the offer can be tried again. The toast below appears even if the popup was
    // closed in the meantime.
    _waitingForVideo = false;
    if (IsShowed() && GUIController::IsAwake()) GUIController::Instance()->HideScreen(*this);
    screens::ToastNoVideo();
}

// Does not cancel a pending video: its callbacks hold their own copies, and a reward that comes
// later still opens the city.
void ScreenPopupUnlockLocation::Close() {
    screens::Click(buttonClickAudioClip);
    if (GUIController::IsAwake()) GUIController::Instance()->HideScreen(*this);
}

void ScreenPopupUnlockLocation::OnShow() {
    if (ui::Button* unlock = unlockButton.Get()) FocusFromKeyboard(unlock->GetGameObject());
}

void ScreenPopupUnlockLocation::Hide() {
    GUIScreen::Hide();
    ui::EventSystem* events = ui::EventSystem::Current();
    // Focus goes back only during keyboard navigation and only if the noted element still exists.
    // The reference is dropped either way, so a second Hide cannot move the focus again.
    if (events && events->KeyboardNavigating() && _returnFocus) events->SetFocus(_returnFocus.Get());
    _returnFocus = nullptr;
}

void ScreenPopupUnlockLocation::BackButton() { Close(); }

}  // namespace game
