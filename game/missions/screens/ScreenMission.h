#pragma once
// The next career mission of the chosen city, before it is played: the city and its map, the
// mission's title, description and reward, and Play.

#include <optional>
#include <string>

#include "game/gui/GUIScreen.h"
#include "game/missions/MissionsConfig.h"

namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui

namespace game {

class VUIAnimator;

class ScreenMission : public GUIScreen {
public:
    static ScreenMission* Build(Transform& parent);

    void Awake() override;
    void Show() override;
    void Hide() override;
    void OnShow() override;
    void BackButton() override;

    // Reads the mission offered next in the current city from the menu's mission controller.
    void Init();
    // Loads the offered mission of the chosen city; nothing without a city or a mission.
    void Play();

    const std::optional<MissionInformation>& CurrentMission() const { return currentMission; }

    // Designer fields.
    Ref<ui::Label> locationText;
    Ref<ui::Label> raceText;
    Ref<ui::Label> descriptionText;
    Ref<ui::Label> countRewardText;
    Ref<ui::Image> mapImage;
    Ref<ui::Button> playButton;
    Ref<VUIAnimator> panelInfoAnimator;
    Ref<VUIAnimator> playButtonAnimator;
    std::string buttonClickAudioClip = "click";

private:
    std::optional<MissionInformation> currentMission;
    bool _wired = false;
};

}  // namespace game
