#pragma once
// Free coins for a rewarded video: shown from the race screen's plus button and from the shop
// when money is short.

#include <string>

#include "game/gui/GUIScreen.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace game {

class ScreenPopupAddMoney : public GUIScreen {
public:
    static ScreenPopupAddMoney* Build(Transform& parent);

    void Awake() override;
    void OnShow() override;
    void BackButton() override { Close(); }

    void GetMoney();
    void Close();

    Ref<ui::Button> _closeButton;
    Ref<ui::Button> _getMoneyButton;
    Ref<ui::Label> _addMoneyText;
    int _addMoney = 100;
    std::string _buttonClickAudioClip = "click";

private:
    bool _wired = false;
};

}  // namespace game
