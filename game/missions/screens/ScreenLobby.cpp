/*
 * Builds and runs a row of city cards with a Play button, the part the lobbies have in common. A
 * derived lobby passes the result of BuildLayout to Attach, and Init then hands the cards their
 * catalogue entries. Show decides which cards are on offer, places them, clears the chosen city
 * and starts the animators; a click on a card comes back through the virtual SelectLocation. The
 * choice itself is kept in GameManager, while cards, animators and offered flags are parallel
 * lists sharing one index.
 */
#include "game/missions/screens/ScreenLobby.h"

#include <algorithm>
#include <array>
#include <optional>

#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/Invoker.h"
#include "game/core/MainMenuGame.h"
#include "game/gui/GUIController.h"
#include "game/gui/ScreenTop.h"
#include "game/gui/VUIAnimator.h"
#include "game/missions/LocationController.h"
#include "game/missions/screens/LocationButton.h"
#include "game/missions/screens/ScreenParts.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace game {
namespace {

constexpr std::array<TypeLocationEnum, 4> kCities{TypeLocationEnum::Location1, TypeLocationEnum::Location2,
                                                  TypeLocationEnum::Location3, TypeLocationEnum::Location4};
constexpr glm::vec2 kCardHiddenOffset{0.0f, 80.0f};
// Between the top bar (about 200 units) and the bottom bar's progress panel (from 140 units
// above the bottom edge), centred so that taller screens only add room above and below.
constexpr float kCardsY = -12.0f;

// Both lobbies ask the same controller about the same cities: the answers are kept, so a
// missing catalogue entry or a bad profile entry is reported once, not once per lobby.
struct CatalogueAnswers {
    Ref<LocationController> controller;
    std::array<std::optional<LocationInformation>, kCities.size()> entries;
};

// Asks the controller once and keeps copies in a function static, slot i belonging to kCities[i].
// A different controller replaces them and runs the profile check again; for the same one, a
// catalogue changed after the first call is not seen here.
CatalogueAnswers& Answers(LocationController& controller) {
    static CatalogueAnswers answers;
    if (answers.controller.Get() == &controller) return answers;
    answers.controller = &controller;
    for (std::size_t i = 0; i < kCities.size(); ++i) {
        const LocationInformation* info = controller.GetLocationInformation(kCities[i]);
        answers.entries[i] = info ? std::optional<LocationInformation>(*info) : std::nullopt;
    }
    for (const TypeLocationEnum unlocked : DataManager::Instance()->PlayerData().UnlockLocation) {
        const auto city = std::find(kCities.begin(), kCities.end(), unlocked);
        // The first test guards the second: for a value outside kCities the iterator is end(), and
        // the index would be 4, one past the last slot.
        if (city == kCities.end() || !answers.entries[static_cast<std::size_t>(city - kCities.begin())]) {
            Log::Warning("The profile lists " + std::string(EnumName(unlocked)) +
                         " as unlocked, but the location catalogue has no such city; it is ignored");
        }
    }
    return answers;
}

}  // namespace

ScreenLobby::Layout ScreenLobby::BuildLayout(Transform& parent, const std::string& name, const std::string& titleKey,
                                             bool withProgress) {
    Layout layout;
    GameObject* go = ui::CreateUiObject(name, &parent);
    layout.go = go;
    ui::RectTransform::Of(*go)->StretchFill();

    ui::Label* title = ui::CreateLabel(go->GetTransform(), "Title", screens::Text(titleKey), 50);
    title->SetBold(true);
    title->SetShadow(ui::Rgba(0x00000080), {0, 4});
    screens::FitOneLine(*title, 30, 50);
    ui::RectTransform::Of(title->GetGameObject())->PlaceAt(ui::Anchor::Center, {0, -307}, {900, 58});
    ui::Label* subtitle = ui::CreateLabel(go->GetTransform(), "Subtitle", screens::Text("choose_city"), 28,
                                          ui::Rgb(0xE2E8F4));
    subtitle->SetShadow(ui::Rgba(0x00000099), {0, 3});
    screens::FitOneLine(*subtitle, 18, 28);
    ui::RectTransform::Of(subtitle->GetGameObject())->PlaceAt(ui::Anchor::Center, {0, -266}, {900, 34});

    const float height = withProgress ? LocationButton::kHeightWithProgress : LocationButton::kHeight;
    GameObject* row = ui::CreateUiObject("Cards", &go->GetTransform());
    const float width = static_cast<float>(kCities.size()) * (LocationButton::kWidth + kCardGap) - kCardGap;
    ui::RectTransform::Of(*row)->PlaceAt(ui::Anchor::Center, {0, kCardsY}, {width, height});
    for (std::size_t i = 0; i < kCities.size(); ++i) {
        LocationButton* button = LocationButton::Build(row->GetTransform(), kCities[i], withProgress);
        // Spreads the cards evenly about the middle of the row: with four cards the factors are
        // -1.5, -0.5, 0.5 and 1.5, each times one card width plus the gap.
        const float x = (static_cast<float>(i) - static_cast<float>(kCities.size() - 1) * 0.5f) *
                        (LocationButton::kWidth + kCardGap);
        ui::RectTransform::Of(button->GetGameObject())->SetAnchoredPosition({x, 0.0f});
        layout.buttons.push_back(button);
    }

    ui::Button* play = ui::CreateButton(go->GetTransform(), "Play", screens::Text("play"), "play", ui::ButtonStyle::Success());
    ui::RectTransform::Of(play->GetGameObject())->PlaceAt(ui::Anchor::Center, {0, 296}, {460, 116});
    layout.play = play;
    // The animators take their element when first enabled: add them while everything is active.
    for (LocationButton* b : layout.buttons) {
        layout.animators.push_back(screens::AddShowHideAnimator(b->GetGameObject(), kCardHiddenOffset));
    }
    layout.playAnimator = screens::AddShowHideAnimator(play->GetGameObject(), {0.0f, 200.0f});
    go->SetActive(false);
    return layout;
}

// Appends to the card and animator lists, so a second call on the same screen would double their
// entries. It has to run before Awake, which looks at playButton only once.
void ScreenLobby::Attach(const Layout& layout) {
    for (LocationButton* b : layout.buttons) locationButtons.emplace_back(b);
    for (VUIAnimator* a : layout.animators) animationButton.emplace_back(a);
    _offered.assign(locationButtons.size(), false);
    playButton = layout.play;
    playButtonAnimator = layout.playAnimator;
    guiLayer = ScreenLayer::Main;
    PlaceOffered();
}

// The _wired flag keeps a repeated call from adding a second listener, which would run Play twice
// for one click. It is set even when playButton is empty, so the button must be in place by the
// first call.
void ScreenLobby::Awake() {
    if (_wired) return;
    _wired = true;
    Ref<ScreenLobby> self(this);
    if (ui::Button* b = playButton.Get()) b->OnClick().AddListener([self] {
        if (self) self->Play();
    });
    for (const auto& a : animationButton) screens::SetAnimator(a, 0);
    screens::SetAnimator(playButtonAnimator, 0);
}

// Finds each card's entry by the card's own city, not by its place in the row. Cards that are
// gone, or whose city is outside kCities or has no entry, are skipped. Call it before Show, which
// offers only cards that have information.
void ScreenLobby::Init(LocationController& controller) {
    locationController = &controller;
    CatalogueAnswers& answers = Answers(controller);
    Ref<ScreenLobby> self(this);
    for (std::size_t i = 0; i < locationButtons.size(); ++i) {
        LocationButton* button = locationButtons[i].Get();
        if (!button) continue;
        const auto city = std::find(kCities.begin(), kCities.end(), button->TypeLocation());
        if (city == kCities.end()) continue;
        const auto& entry = answers.entries[static_cast<std::size_t>(city - kCities.begin())];
        if (!entry) continue;
        button->Init(*entry, false, NeedProgress(), [self](TypeLocationEnum location) {
            if (self) self->SelectLocation(location);
        });
    }
}

bool ScreenLobby::CanOffer(TypeLocationEnum) { return true; }

std::vector<LocationButton*> ScreenLobby::OfferedButtons() const {
    std::vector<LocationButton*> out;
    for (std::size_t i = 0; i < locationButtons.size(); ++i) {
        if (_offered[i] && locationButtons[i]) out.push_back(locationButtons[i].Get());
    }
    return out;
}

bool ScreenLobby::IsOffered(TypeLocationEnum location) const {
    for (const LocationButton* b : OfferedButtons()) {
        if (b->TypeLocation() == location) return true;
    }
    return false;
}

// Closes the row up over the cards left out, because k counts only those on offer. With the first,
// third and fourth of four offered, count is 3 and they get the factors -1, 0 and 1 times card
// width plus gap.
void ScreenLobby::PlaceOffered() {
    const int count = static_cast<int>(std::count(_offered.begin(), _offered.end(), true));
    int k = 0;
    for (std::size_t i = 0; i < locationButtons.size(); ++i) {
        LocationButton* button = locationButtons[i].Get();
        if (!button || !_offered[i]) continue;
        const float x = (static_cast<float>(k) - static_cast<float>(count - 1) * 0.5f) * (LocationButton::kWidth + kCardGap);
        ++k;
        const glm::vec2 home{x, 0.0f};
        ui::RectTransform::Of(button->GetGameObject())->SetAnchoredPosition(home);
        // The animator states hold positions of their own, so they must follow the card; otherwise
        // the next state change would take it to its old place. State 0 is the hidden pose, state
        // 1 the shown one.
        if (VUIAnimator* a = animationButton[i].Get(); a && a->stateList.size() >= 2) {
            a->stateList[0].pos = home + kCardHiddenOffset;
            a->stateList[1].pos = home;
        }
    }
}

void ScreenLobby::UpdateButtons() {
    for (std::size_t i = 0; i < locationButtons.size(); ++i) {
        if (_offered[i]) {
            if (LocationButton* b = locationButtons[i].Get()) b->UpdateInfo();
        }
    }
}

bool ScreenLobby::HasLocation() { return ChosenLocation() != TypeLocationEnum::None; }

TypeLocationEnum ScreenLobby::ChosenLocation() { return GameManager::Instance()->CurrentTypeLocation(); }

void ScreenLobby::Show() {
    // The cards on offer take their places first, so the animators start from them.
    for (std::size_t i = 0; i < locationButtons.size(); ++i) {
        LocationButton* b = locationButtons[i].Get();
        // Worked out anew at each show. CanOffer is asked last, so the career lobby adds no second
        // report about a city that already lacks a catalogue entry.
        _offered[i] = b && b->HasInformation() && CanOffer(b->TypeLocation());
        if (b && !_offered[i]) b->GetGameObject().SetActive(false);
    }
    PlaceOffered();
    GUIScreen::Show();
    GameManager::Instance()->SetLocation(TypeLocationEnum::None);
    UpdateButtons();
    // Ties the delayed calls below to this show. If this is serial 1, hiding makes it 2 and
    // showing again 3, so calls still carrying 1 do nothing, instead of bringing cards in too
    // early during the new show.
    const unsigned serial = ++_showSerial;
    Ref<ScreenLobby> self(this);
    int k = 0;
    for (std::size_t i = 0; i < animationButton.size(); ++i) {
        if (!_offered[i]) continue;
        // Only cards on offer advance k, so a missing city causes no pause: three cards start at
        // 0, 0.2 and 0.4 seconds. The first skips the Invoker and starts at once.
        const float delay = static_cast<float>(k++) * kButtonStaggerSeconds;
        if (delay <= 0.0f) {
            screens::SetAnimator(animationButton[i], 1);
            continue;
        }
        Ref<VUIAnimator> animator = animationButton[i];
        Invoker::InvokeDelayed([self, serial, animator] {
            if (self && self->IsCurrentShow(serial)) screens::SetAnimator(animator, 1);
        }, delay);
    }
    screens::SetAnimator(playButtonAnimator, HasLocation() ? 1 : 0);
}

void ScreenLobby::Hide() {
    GUIScreen::Hide();
    // Makes this show's pending delayed calls stale, so a card still waiting its turn is not
    // brought in later.
    ++_showSerial;
    for (const auto& a : animationButton) screens::SetAnimator(a, 0);
    screens::SetAnimator(playButtonAnimator, 0);
}

void ScreenLobby::OnShow() {
    const std::vector<LocationButton*> offered = OfferedButtons();
    if (!offered.empty()) FocusFromKeyboard(offered.front()->GetGameObject());
}

void ScreenLobby::BackButton() { GoBackFromMenuScreen(); }

MainMenuGame* MenuRoot() { return MainMenuGame::IsAwake() ? MainMenuGame::Instance() : nullptr; }

// Tries to focus at once, and otherwise leaves the first selectable child to be focused when
// ready. With no selectable child the focus stays where it is.
void FocusFromKeyboard(GameObject& root) {
    ui::EventSystem* events = ui::EventSystem::Current();
    if (!events || !events->KeyboardNavigating()) return;
    if (events->FocusFirstUnder(root)) return;
    // Still growing in (nothing is focusable at scale 0): it takes the focus once it has come.
    const auto under = root.GetComponentsInChildren<ui::Selectable>();
    if (!under.empty()) events->FocusWhenReady(under.front());
}

void GoBackFromMenuScreen() {
    if (!GUIController::IsAwake()) return;
    GUIController* gui = GUIController::Instance();
    if (ScreenTop* top = gui->FoundScreen<ScreenTop>()) {
        top->HideLastScreen();
    } else {
        gui->PopScreen();
    }
}

}  // namespace game
