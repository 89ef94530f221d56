#pragma once
// What the career and free-ride lobbies share: a row of city cards that come in one after
// another when the lobby shows, and the Play button that appears once a city is chosen. Every
// show starts with no city chosen. The cards are those of the location catalogue; a city
// without an entry (and in the career lobby a city without missions) is reported once and
// left out, the others closing up in the middle.

#include <string>
#include <vector>

#include "game/core/Types.h"
#include "game/gui/GUIScreen.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace game {

class LocationButton;
class LocationController;
class MainMenuGame;
class VUIAnimator;

class ScreenLobby : public GUIScreen {
public:
    static constexpr float kButtonStaggerSeconds = 0.2f;
    static constexpr float kCardGap = 30.0f;

    void Awake() override;
    void Show() override;
    void Hide() override;
    void OnShow() override;
    void BackButton() override;

    // Each card gets its city's catalogue entry and this lobby's SelectLocation.
    void Init(LocationController& locationController);
    virtual void SelectLocation(TypeLocationEnum location) = 0;
    virtual void Play() = 0;

    // The cards on offer, in order (those left out are not).
    std::vector<LocationButton*> OfferedButtons() const;
    bool IsOffered(TypeLocationEnum location) const;

    // Designer fields.
    Ref<ui::Button> playButton;
    std::vector<Ref<LocationButton>> locationButtons;
    std::vector<Ref<VUIAnimator>> animationButton;  // one per location button
    Ref<VUIAnimator> playButtonAnimator;
    std::string buttonClickAudioClip = "click";
    Ref<LocationController> locationController;

protected:
    struct Layout {
        GameObject* go = nullptr;
        std::vector<LocationButton*> buttons;
        std::vector<VUIAnimator*> animators;
        ui::Button* play = nullptr;
        VUIAnimator* playAnimator = nullptr;
    };
    // Builds the title, the four cards, Play and their animators on a new screen object, and
    // leaves it inactive; the caller adds the screen component and hands it the layout.
    static Layout BuildLayout(Transform& parent, const std::string& name, const std::string& titleKey, bool withProgress);
    void Attach(const Layout& layout);

    virtual bool NeedProgress() const = 0;
    // Whether a catalogue city can be offered in this lobby (the career needs missions).
    virtual bool CanOffer(TypeLocationEnum location);
    void UpdateButtons();
    static bool HasLocation();
    // The game state manager's chosen city.
    static TypeLocationEnum ChosenLocation();

private:
    void PlaceOffered();
    bool IsCurrentShow(unsigned serial) const { return serial == _showSerial && IsShowed(); }

    std::vector<bool> _offered;  // per location button
    unsigned _showSerial = 0;
    bool _wired = false;
};

// The menu root when the scene has one; none is made where there is none.
MainMenuGame* MenuRoot();
// Back from a pushed menu screen, as the top bar's back button does.
void GoBackFromMenuScreen();
// While the player moves through the interface with keys or a pad, focuses the first button
// at or under `root` (a screen shown by a click leaves the focus alone).
void FocusFromKeyboard(GameObject& root);

}  // namespace game
