/*
 * Shows the result of a finished mission and pays out its reward. Init must run before Show: it
 * fetches the mission through the currentMissionInfo callback and fills the labels, and Show
 * relies on the mission it stored. Show then brings in the title, a moment later the card and the
 * button, and schedules the payment of experience and money. The payment depends on the stored
 * mission and not on any button, so leaving through Next does not trigger or skip it. Three
 * animators share one convention, 0 for hidden and 1 for shown.
 */
#include "game/missions/screens/ScreenWin.h"

#include <cmath>

#include "game/car/CarCatalogue.h"
#include "game/city/CityController.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/Invoker.h"
#include "game/core/SoundBridge.h"
#include "game/core/ZarvicGame.h"
#include "game/gui/VUIAnimator.h"
#include "game/localization/StringParser.h"
#include "game/missions/screens/ScreenParts.h"
#include "game/progress/ExperienceController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {

using screens::Text;

ScreenWin* ScreenWin::Build(Transform& parent) {
    GameObject* go = ui::CreateUiObject("ScreenWin", &parent);
    ui::RectTransform::Of(*go)->StretchFill();
    ui::Image* scrim = ui::CreateImage(go->GetTransform(), "Scrim", "white", ui::Theme::Scrim);
    ui::RectTransform::Of(scrim->GetGameObject())->StretchFill();
    scrim->SetRaycastTarget(true);

    // The title ribbon with a trophy.
    GameObject* titlePanel = screens::CreatePill(go->GetTransform(), "Title", ui::Anchor::Top, {0, 70}, {900, 150}, ui::Theme::Accent);
    // CreatePill returns the outer object, so its coloured part has to be looked up by name;
    // renaming "Body" there would silently lose the gradient here.
    if (Transform* b = titlePanel->GetTransform().Find("Body")) {
        if (auto* image = b->GetGameObject().GetComponent<ui::Image>()) image->SetGradient(ui::Theme::AccentDeep);
    }
    ui::Image* trophy = ui::CreateImage(titlePanel->GetTransform(), "Trophy", "trophy", ui::Theme::Gold);
    ui::RectTransform::Of(trophy->GetGameObject())->PlaceAt(ui::Anchor::Left, {50, 0}, {100, 100});
    ui::Label* title = screens::CreateFigure(titlePanel->GetTransform(), "Text", Text("win_title"), 92, ui::Theme::TextLight,
                                             ui::TextAlignment::MiddleCenter);
    screens::FitOneLine(*title, 44, 92);
    // The left inset of 170 keeps the text clear of the trophy, which ends at 150.
    ui::RectTransform::Of(title->GetGameObject())->StretchFill(170, 0, 70, 0);

    // The results card.
    ui::Image* body = ui::CreatePanel(go->GetTransform(), "Info", {1000, 560});
    Transform& info = *body->GetTransform().Parent();
    ui::RectTransform::Of(info.GetGameObject())->PlaceAt(ui::Anchor::Center, {0, 40}, {1000, 560});
    ui::RectTransform::Of(info.GetGameObject())->SetPivot({0.5f, 0.5f});
    ui::Label* location = ui::CreateLabel(info, "Location", "", 38, ui::Theme::TextMuted);
    location->SetBold(true);
    ui::RectTransform::Of(location->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 40}, {900, 60});
    ui::Label* race = ui::CreateLabel(info, "Race", "", 60, ui::Theme::TextLight);
    race->SetBold(true);
    race->SetBestFit(true, 30, 60);
    ui::RectTransform::Of(race->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 100}, {900, 90});

    // Builds one line of the card and returns just its value label, which Init fills later. The
    // icon ends at 82 and the caption starts at 104. Caption and value overlap in the middle of
    // the pill, but they are aligned to opposite sides.
    auto row = [&](const std::string& name, float y, const std::string& icon, const ui::Color& iconColor,
                   const std::string& caption, const ui::Color& valueColor) {
        GameObject* r = screens::CreatePill(info, name, ui::Anchor::Top, {0, y}, {760, 92}, ui::Theme::PanelInset);
        ui::Image* i = ui::CreateImage(r->GetTransform(), "Icon", icon, iconColor);
        ui::RectTransform::Of(i->GetGameObject())->PlaceAt(ui::Anchor::Left, {26, 0}, {56, 56});
        ui::Label* c = ui::CreateLabel(r->GetTransform(), "Caption", caption, 38, ui::Theme::TextMuted, ui::TextAlignment::MiddleLeft);
        ui::RectTransform::Of(c->GetGameObject())->StretchFill(104, 0, 300, 0);
        ui::Label* v = screens::CreateFigure(r->GetTransform(), "Value", "", 50, valueColor, ui::TextAlignment::MiddleRight);
        ui::RectTransform::Of(v->GetGameObject())->StretchFill(300, 0, 36, 0);
        return v;
    };
    // Rows of 92 at 220 and 330 leave a gap of 18 between them.
    ui::Label* time = row("Time", 220, "star", ui::Theme::TextLight, Text("race_time"), ui::Theme::TextLight);
    ui::Label* reward = row("Reward", 330, "coin", ui::Theme::Gold, Text("reward"), ui::Theme::Gold);
    ui::Label* xp = ui::CreateLabel(info, "Experience", "", 40, ui::Rgb(0x7FD6FF));
    xp->SetBold(true);
    ui::RectTransform::Of(xp->GetGameObject())->PlaceAt(ui::Anchor::Top, {0, 450}, {900, 70});

    ui::Button* next = ui::CreateButton(go->GetTransform(), "Next", Text("next"), "arrow_right", ui::ButtonStyle::Success());
    ui::RectTransform::Of(next->GetGameObject())->PlaceAt(ui::Anchor::Bottom, {0, -70}, {520, 130});

    // These come after all the placing, since each animator takes the current position as its
    // home, and before the screen is switched off. The title leaves upwards and the button
    // downwards; the card has no offset and only scales in place.
    VUIAnimator* titleAnim = screens::AddShowHideAnimator(*titlePanel, {0, -300});
    VUIAnimator* infoAnim = screens::AddShowHideAnimator(info.GetGameObject(), {0, 0});
    VUIAnimator* nextAnim = screens::AddShowHideAnimator(next->GetGameObject(), {0, 300});

    go->SetActive(false);
    auto* screen = go->AddComponent<ScreenWin>();
    screen->guiLayer = ScreenLayer::Popup;
    screen->locationText = location;
    screen->raceText = race;
    screen->timeText = time;
    screen->countRewardText = reward;
    screen->addXpText = xp;
    screen->nextButton = next;
    screen->panelTitleAnimator = titleAnim;
    screen->panelInfoAnimator = infoAnim;
    screen->playButtonAnimator = nextAnim;
    return screen;
}

void ScreenWin::Awake() {
    if (_wired) return;
    _wired = true;
    Ref<ScreenWin> self(this);
    if (ui::Button* b = nextButton.Get()) b->OnClick().AddListener([self] {
        if (!self) return;
        screens::Click(self->buttonClickAudioClip);
        self->Next();
    });
    // Puts the three parts in the hidden state, so the first Show has something to bring in.
    screens::SetAnimator(panelTitleAnimator, 0);
    screens::SetAnimator(playButtonAnimator, 0);
    screens::SetAnimator(panelInfoAnimator, 0);
}

// Drops the fraction instead of rounding: 150 at a multiplier of 1.25 gives 187.5 and pays 187.
// The product is a float, so rewards above 16,777,216 can lose single units.
int ScreenWin::RewardMoney(int rewardMission, float moneyMultiplier) {
    return static_cast<int>(std::trunc(static_cast<float>(rewardMission) * moneyMultiplier));
}

void ScreenWin::Init() {
    // An unbound callback counts as no mission. The old value is always overwritten, so a mission
    // from an earlier race cannot be paid again by the next Show.
    currentMission = currentMissionInfo ? currentMissionInfo() : std::nullopt;
    ZarvicGame* root = engine::FindObjectOfType<ZarvicGame>();
    // The city's name does not depend on the mission, so it is filled in even when the check below
    // ends the method early.
    if (CityController* city = root ? root->GetCityController() : nullptr) {
        screens::SetText(locationText, Text(city->GetLocationInformation().NameLocation()));
    }
    if (!currentMission) {
        Log::Warning("ScreenWin: no finished mission to show; bind currentMissionInfo to the mission controller");
        return;
    }
    screens::SetText(raceText, Text(currentMission->KeyNameMission()));
    screens::SetText(addXpText, screens::FormatWith(Text(keyAddXpText), std::to_string(currentMission->XpReward())));
    // Without a bound timePlayer the time shown is that of 0 seconds.
    screens::SetText(timeText, StringParser::GetTimeString(timePlayer ? timePlayer() : 0.0f));
    screens::SetText(countRewardText, std::to_string(currentMission->RewardMission()));
}

void ScreenWin::Show() {
    GUIScreen::Show();
    SoundBridge::StopAllMusic();
    screens::SetAnimator(panelTitleAnimator, 1);
    Ref<ScreenWin> self(this);
    // The card and the button follow the title by 0.3 seconds. The screen may be gone by then,
    // hence the checked reference.
    Invoker::InvokeDelayed([self] {
        if (!self) return;
        screens::SetAnimator(self->playButtonAnimator, 1);
        screens::SetAnimator(self->panelInfoAnimator, 1);
    }, 0.3f);
    // Without a mission the screen still opens and can be left, but nothing is paid.
    if (!currentMission) return;
    // The amounts are copied and the callback does not hold the screen, so the payment does not
    // depend on the screen still existing. Each Show with a mission schedules one payment, so call
    // it once per finished race.
    const int xp = currentMission->XpReward();
    const int reward = currentMission->RewardMission();
    Invoker::InvokeDelayed([xp, reward] {
        ZarvicGame* root = engine::FindObjectOfType<ZarvicGame>();
        if (ExperienceController* experience = root ? root->GetExperienceController() : nullptr) {
            experience->AddExperience(xp);
        }
        // The current car scales the money but not the experience. With no GameManager or no
        // current car, the plain reward is paid.
        float multiplier = 1.0f;
        if (GameManager::IsAwake()) {
            if (const auto& car = GameManager::Instance()->CurrentCarParameters()) multiplier = car->MoneyMultiplier();
        }
        if (DataManager::IsAwake()) DataManager::Instance()->AddMoney(RewardMoney(reward, multiplier));
    }, kPayDelaySeconds);
}

// Returns the parts to their hidden state, so the next Show plays the entrance from the start. A
// payment already scheduled is not cancelled.
void ScreenWin::Hide() {
    GUIScreen::Hide();
    screens::SetAnimator(panelTitleAnimator, 0);
    screens::SetAnimator(panelInfoAnimator, 0);
    screens::SetAnimator(playButtonAnimator, 0);
}

// Hides nothing itself; leaving the race is left entirely to RestoreMenu.
void ScreenWin::Next() { GameManager::Instance()->RestoreMenu(); }

}  // namespace game
