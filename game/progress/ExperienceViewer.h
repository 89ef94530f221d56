#pragma once
// The experience gauge of the menu's top bar and the win screen: level labels, the progress
// bar through the current level (gliding), the experience text and the rank icons.

#include <optional>
#include <string>
#include <vector>

#include "game/core/Engine.h"
#include "game/core/SmoothChangers.h"
#include "game/progress/ExperienceController.h"

namespace ui {
class Image;
class Label;
class Slider;
}  // namespace ui

namespace game {

class ExperienceViewer : public IExperienceListener {
public:
    void Init(ExperienceController* experience);
    void UpdateView();
    void OnExperienceChange(int newExp) override;
    void OnLevelUp(int newLevel) override;
    void SetRankIcons();
    void UpdateExperiences();  // once a frame, by the owning screen
    std::optional<std::string> GetIcon(int rank) const;
    void OnDestroy();

    Ref<ui::Label> _currentLevel;
    Ref<ui::Label> _expText;
    Ref<ui::Label> _nextLevel;
    std::string _keyLevel = "Lvl";
    std::string _keyLevelMax = "Lvl_max";
    Ref<ui::Slider> _expSlider;
    Ref<ui::Image> _currentRankIcon;
    Ref<ui::Image> _nextRankIcon;

    // The sprite and colour that show a rank icon name ("rank_3" -> a star in the third colour).
    static void ShowRankIcon(ui::Image& image, const std::optional<std::string>& icon);

private:
    SmoothIntChanger _smoothIntChanger;
    Ref<ExperienceController> _experience;
    std::vector<std::string> _icons = std::vector<std::string>(9);
};

}  // namespace game
