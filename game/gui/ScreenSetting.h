#pragma once
// The settings screen: music and sound volumes, the steering scheme, the route guidance (the
// route on the road, the map's turn), privacy and more games.

#include <string>

#include "game/gui/GUIScreen.h"

namespace ui {
class Button;
class Label;
class Slider;
}  // namespace ui

namespace game {

class ScreenSetting : public GUIScreen {
public:
    static ScreenSetting* Build(Transform& parent);

    void Awake() override;
    void Start() override;
    void OnHide() override;
    void BackButton() override;

    // Applies and stores a steering scheme: 0 arrows, 1 tilt, 2 steering wheel.
    void ChangeController(int index);
    // Store the guidance choices (the route drawn on the road; the map north up or turning).
    void SetRouteRibbon(bool on);
    void SetMapNorthUp(bool northUp);

    Ref<ui::Button> _policyButton;
    std::string privacyUrl;
    Ref<ui::Button> _otherGameButton;
    Ref<ui::Button> _arrowButton;
    Ref<GameObject> _arrowOnButton;
    Ref<ui::Button> _wheelButton;
    Ref<GameObject> _wheelOnButton;
    Ref<ui::Button> _ribbonOnButton;
    Ref<GameObject> _ribbonOnMark;
    Ref<ui::Button> _ribbonOffButton;
    Ref<GameObject> _ribbonOffMark;
    Ref<ui::Button> _mapRotateButton;
    Ref<GameObject> _mapRotateMark;
    Ref<ui::Button> _mapNorthButton;
    Ref<GameObject> _mapNorthMark;
    std::string moreGameGPlayUrl;
    Ref<ui::Button> _closeButton;
    Ref<ui::Label> _musicText;
    std::string _keyMusic = "music_value";
    Ref<ui::Slider> _musicSlider;
    Ref<ui::Label> _soundText;
    std::string _keySound = "sound_value";
    Ref<ui::Slider> _soundSlider;
    std::string _buttonClickAudioClip = "click";

private:
    void UpdateLabel(const Ref<ui::Label>& label, const std::string& key, float value);
    void UpdateSteeringButtons(int index);
    void UpdateGuidanceButtons();
    void Click();
    bool _wired = false;
};

}  // namespace game
