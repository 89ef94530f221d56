/*
 * Shows one career mission of the chosen city and starts it. Build lays out the panel and hands
 * its elements to the component; Init, called before the screen is pushed, reads the city from
 * GameManager, copies the mission and fills the texts and map. Show and Hide only switch the two
 * animators between state 1 and state 0. Play starts the mission that Init copied, so what is
 * played is what was displayed.
 */
#include "game/missions/screens/ScreenMission.h"

#include "game/core/GameManager.h"
#include "game/core/MainMenuGame.h"
#include "game/gui/VUIAnimator.h"
#include "game/missions/LocationController.h"
#include "game/missions/MissionController.h"
#include "game/missions/screens/LocationButton.h"
#include "game/missions/screens/ScreenLobby.h"
#include "game/missions/screens/ScreenParts.h"
#include "game/services/AnalyticsEventsBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Widgets.h"

namespace game {

using screens::Text;

ScreenMission* ScreenMission::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenMission", &parent);
    ui::RectTransform::Of(*go)->StretchFill();

    constexpr glm::vec2 kPanel{1240, 500};
    ui::Image* body = ui::CreatePanel(go->GetTransform(), "Info", kPanel);
    // CreatePanel returns an inner image, and its parent is the panel as a whole. Placing, filling
    // and animating go through that parent, so the contents move together with the background.
    Transform& info = *body->GetTransform().Parent();
    ui::RectTransform::Of(info.GetGameObject())->PlaceAt(ui::Anchor::Center, {0, -50}, kPanel);
    ui::RectTransform::Of(info.GetGameObject())->SetPivot({0.5f, 0.5f});

    // The city's map on the left.
    ui::Image* well = ui::CreateImage(info, "Map", "rounded:22", ui::Theme::PanelInset);
    well->SetType(ui::ImageType::Sliced);
    ui::RectTransform::Of(well->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {40, 40}, {420, 420});
    ui::Image* map = ui::CreateImage(well->GetTransform(), "Picture", LocationButton::kPlainTileSprite, ui::Rgb(0x2C3D5E));
    ui::RectTransform::Of(map->GetGameObject())->StretchFill(8, 8, 8, 8);

    // The mission on the right: city, title, description, reward.
    constexpr float kLeft = 500.0f;
    // The text column is 1240 - 500 - 44 = 696 wide and ends at x = 1196. The location label
    // starts 56 further right, after the pin, and is 56 narrower, so it ends at the same edge.
    constexpr float kWidth = kPanel.x - kLeft - 44.0f;
    ui::Image* pin = ui::CreateImage(info, "Pin", "pin", ui::Theme::Accent);
    ui::RectTransform::Of(pin->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {kLeft, 46}, {44, 44});
    ui::Label* location = ui::CreateLabel(info, "Location", "", 36, ui::Theme::TextMuted, ui::TextAlignment::MiddleLeft);
    location->SetBold(true);
    screens::FitOneLine(*location, 22, 36);
    ui::RectTransform::Of(location->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {kLeft + 56, 44}, {kWidth - 56, 48});
    ui::Label* race = ui::CreateLabel(info, "Race", "", 58, ui::Theme::TextLight, ui::TextAlignment::MiddleLeft);
    race->SetBold(true);
    race->SetShadow(ui::Rgba(0x00000060), {0, 4});
    screens::FitOneLine(*race, 30, 58);
    ui::RectTransform::Of(race->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {kLeft, 96}, {kWidth, 76});
    ui::Label* description = ui::CreateLabel(info, "Description", "", 34, ui::Rgb(0xD5DEEE), ui::TextAlignment::UpperLeft);
    description->SetWrap(ui::TextWrap::Wrap);
    description->SetBestFit(true, 22, 34);
    ui::RectTransform::Of(description->GetGameObject())->PlaceAt(ui::Anchor::TopLeft, {kLeft, 184}, {kWidth, 174});

    // Its lower edge, 374 + 86 = 460, lines up with that of the map, 40 + 420; change one and the
    // other has to follow.
    GameObject* reward = screens::CreatePill(info, "Reward", ui::Anchor::TopLeft, {kLeft, 374}, {kWidth, 86},
                                             ui::Theme::PanelInset);
    ui::Image* coin = ui::CreateImage(reward->GetTransform(), "Icon", "coin", ui::Theme::Gold);
    ui::RectTransform::Of(coin->GetGameObject())->PlaceAt(ui::Anchor::Left, {26, 0}, {54, 54});
    ui::Label* caption = ui::CreateLabel(reward->GetTransform(), "Caption", Text("reward"), 36, ui::Theme::TextMuted,
                                         ui::TextAlignment::MiddleLeft);
    screens::FitOneLine(*caption, 22, 36);
    ui::RectTransform::Of(caption->GetGameObject())->StretchFill(100, 0, 300, 0);
    ui::Label* value = screens::CreateFigure(reward->GetTransform(), "Value", "", 48, ui::Theme::Gold,
                                             ui::TextAlignment::MiddleRight);
    ui::RectTransform::Of(value->GetGameObject())->StretchFill(300, 0, 36, 0);

    ui::Button* play = ui::CreateButton(go->GetTransform(), "Play", Text("play"), "play", ui::ButtonStyle::Success());
    ui::RectTransform::Of(play->GetGameObject())->PlaceAt(ui::Anchor::Center, {0, 296}, {460, 116});

    // The animators take their element when first enabled: add them while everything is active.
    VUIAnimator* infoAnim = screens::AddShowHideAnimator(info.GetGameObject(), {0, 0});
    VUIAnimator* playAnim = screens::AddShowHideAnimator(play->GetGameObject(), {0, 200});

    go->SetActive(false);
    // The fields are filled only after the component exists, while the object is inactive. They
    // must be set before Awake runs, since Awake attaches the Play listener only once and skips an
    // empty button.
    auto* screen = go->AddComponent<ScreenMission>();
    screen->guiLayer = ScreenLayer::Main;
    screen->locationText = location;
    screen->raceText = race;
    screen->descriptionText = description;
    screen->countRewardText = value;
    screen->mapImage = map;
    screen->playButton = play;
    screen->panelInfoAnimator = infoAnim;
    screen->playButtonAnimator = playAnim;
    return screen;
}

void ScreenMission::Awake() {
    if (_wired) return;
    _wired = true;
    Ref<ScreenMission> self(this);
    if (ui::Button* b = playButton.Get()) b->OnClick().AddListener([self] {
        if (self) self->Play();
    });
    screens::SetAnimator(panelInfoAnimator, 0);
    screens::SetAnimator(playButtonAnimator, 0);
}

// Run this each time before showing the screen for a city: the same screen object is reused, so
// every text, the picture and its colour are set again, whatever the last city left there.
void ScreenMission::Init() {
    const TypeLocationEnum location = GameManager::Instance()->CurrentTypeLocation();
    MainMenuGame* root = MenuRoot();
    MissionController* missions = root ? root->GetMissionController() : nullptr;
    const MissionInformation* next = missions ? missions->GetCurrentMissionInfo() : nullptr;
    // Keeps a copy rather than the controller's pointer, so Play does not depend on that pointer
    // staying valid. Without a menu root, controller or next mission it becomes empty.
    currentMission = next ? std::optional<MissionInformation>(*next) : std::nullopt;

    std::string icon;
    std::string name;
    if (LocationController* locations = engine::FindObjectOfType<LocationController>()) {
        if (const LocationInformation* info = locations->GetLocationInformation(location)) {
            name = Text(info->NameLocation());
            icon = info->IconLocationSprite();
        }
    }
    screens::SetText(locationText, name);
    if (ui::Image* map = mapImage.Get()) {
        // A picture needs both a name and an image that exists. With either missing, the plain
        // tile comes back together with its dark colour; setting only the sprite would leave the
        // tint of an earlier city's map.
        const bool hasPicture = !icon.empty() && ui::HasCoverageImage(icon);
        map->SetSprite(hasPicture ? icon : LocationButton::kPlainTileSprite);
        map->SetColor(hasPicture ? ui::Rgb(0xD6E4FF) : ui::Rgb(0x2C3D5E));
    }
    // The city name and map are already updated here, so only the mission texts are blanked;
    // otherwise the previous city's mission would stand under the new name. Play then does
    // nothing, because currentMission is empty.
    if (!currentMission) {
        Log::Error("No career mission to offer in " + std::string(EnumName(location)) +
                   (missions ? "" : ": the menu has no mission controller"));
        screens::SetText(raceText, "");
        screens::SetText(descriptionText, "");
        screens::SetText(countRewardText, "");
        return;
    }
    screens::SetText(raceText, Text(currentMission->KeyNameMission()));
    screens::SetText(descriptionText, Text(currentMission->KeyDescriptionMission()));
    screens::SetText(countRewardText, std::to_string(currentMission->RewardMission()));
}

void ScreenMission::Show() {
    GUIScreen::Show();
    screens::SetAnimator(playButtonAnimator, 1);
    screens::SetAnimator(panelInfoAnimator, 1);
}

void ScreenMission::Hide() {
    GUIScreen::Hide();
    screens::SetAnimator(playButtonAnimator, 0);
    screens::SetAnimator(panelInfoAnimator, 0);
}

void ScreenMission::OnShow() {
    // The button may still be coming in at this point; FocusFromKeyboard then leaves the focus to
    // be taken once it is ready.
    if (ui::Button* play = playButton.Get()) FocusFromKeyboard(play->GetGameObject());
}

void ScreenMission::BackButton() { GoBackFromMenuScreen(); }

// Checks the city again at the click, since GameManager's choice can change after Init. The
// mission index has to be set before LoadLevel, and the city is held in a local for the event sent
// after loading is requested.
void ScreenMission::Play() {
    screens::Click(buttonClickAudioClip);
    GameManager* gm = GameManager::Instance();
    const TypeLocationEnum location = gm->CurrentTypeLocation();
    if (location == TypeLocationEnum::None || !currentMission) return;
    gm->SetIndexMission(currentMission->IdMission());
    gm->LoadLevel();
    AnalyticsEventsBus::SendStartCareerEvent(location);
}

}  // namespace game
