#pragma once
// The popup that congratulates the player on a new rank, shown when the menu opens.

#include <optional>
#include <string>

#include "game/gui/GUIScreen.h"

namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui

namespace game {

class ScreenPopupNewRank : public GUIScreen {
public:
    static ScreenPopupNewRank* Build(Transform& parent);
    void Start() override;
    void BackButton() override;
    // `rank` is the level reached (0-based): the label shows rank + 1.
    void UpdateView(int rank, const std::optional<std::string>& icon);

    Ref<ui::Button> _closeButton;
    Ref<ui::Image> _rankIcon;
    Ref<ui::Label> _label;
    std::string _buttonClickAudioClip = "click";
};

}  // namespace game
