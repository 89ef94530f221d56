#pragma once
// The daily-quest screen beside the menu's bottom bar: today's quests with their progress.
// Claiming rewards and the renewal timer join it with the quest set's drawing.

#include "game/gui/GUIScreen.h"

namespace ui {
class Label;
}

namespace game {

class ScreenDailyQuest : public GUIScreen {
public:
    static constexpr int kRows = 3;
    static ScreenDailyQuest* Build(Transform& parent);

    void Show() override;
    void BackButton() override;
    // One row per quest of the profile's set; a note when the set is empty.
    void UpdateView();

    Ref<ui::Label> _rows[kRows];
    Ref<ui::Label> _counts[kRows];
    Ref<ui::Label> _emptyText;
};

}  // namespace game
