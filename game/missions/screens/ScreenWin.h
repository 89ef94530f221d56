#pragma once
// The win screen: the finished mission's location, title, time and base reward. One second
// after it shows, the reward is paid: experience, and money times the car's multiplier.

#include <functional>
#include <optional>
#include <string>

#include "game/gui/GUIScreen.h"
#include "game/missions/MissionsConfig.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace game {

class VUIAnimator;

class ScreenWin : public GUIScreen {
public:
    static constexpr float kPayDelaySeconds = 1.0f;

    static ScreenWin* Build(Transform& parent);

    void Awake() override;
    void Show() override;
    void Hide() override;

    // Reads the mission just finished; called before the screen is shown.
    void Init();
    void Next();

    // Money a reward pays with a car's multiplier, truncated toward zero.
    static int RewardMoney(int rewardMission, float moneyMultiplier);

    const std::optional<MissionInformation>& CurrentMission() const { return currentMission; }

    // The mission controller's GetCurrentMissionInfo (the mission just played).
    std::function<std::optional<MissionInformation>()> currentMissionInfo;
    // The current mission's GetTimePlayer.
    std::function<float()> timePlayer;

    Ref<ui::Label> locationText;
    Ref<ui::Label> raceText;
    Ref<ui::Label> timeText;
    Ref<ui::Label> countRewardText;
    Ref<ui::Label> addXpText;
    std::string keyAddXpText = "add_xp";
    Ref<ui::Button> nextButton;
    Ref<VUIAnimator> panelTitleAnimator;
    Ref<VUIAnimator> panelInfoAnimator;
    Ref<VUIAnimator> playButtonAnimator;
    std::string buttonClickAudioClip = "click";

private:
    std::optional<MissionInformation> currentMission;
    bool _wired = false;
};

}  // namespace game
