#pragma once
// The offer to open a locked city for a rewarded video. A video watched to the end opens the
// city (saved), closes the popup, refreshes the card that asked and counts for the menu's
// daily quest of opening cities; a video that was not shown or was skipped says so in the
// toast and opens nothing.

#include <functional>
#include <string>

#include "game/core/Types.h"
#include "game/gui/GUIScreen.h"

namespace ui {
class Button;
class Image;
class Label;
class Selectable;
}  // namespace ui

namespace game {

class ScreenPopupUnlockLocation : public GUIScreen {
public:
    using Action = std::function<void()>;


    static ScreenPopupUnlockLocation* Build(Transform& parent);

    void Awake() override;
    void Hide() override;
    void OnShow() override;
    void BackButton() override;

    // The city on offer and what to do once it is open (the asking card's refresh).
    void Init(TypeLocationEnum typeLocation, Action unlockAction);

    // What the buttons do.
    void Unlock();
    void Close();

    // The rewarded video's answers for the city on offer. (A video asked for opens the city
    // that was on offer when it was asked for; a second press while one is on its way asks
    // for nothing.)
    void OnVideoRewarded();
    void OnVideoNotShown();

    TypeLocationEnum TypeLocation() const { return typeLocation; }
    bool IsWaitingForVideo() const { return _waitingForVideo; }

    // Designer fields.
    Ref<ui::Button> closeButton;
    Ref<ui::Button> unlockButton;
    Ref<ui::Label> titleText;
    Ref<ui::Label> messageText;
    Ref<ui::Image> mapImage;
    std::string buttonClickAudioClip = "click";

private:
    void Grant(TypeLocationEnum location, const Action& unlockAction);

    TypeLocationEnum typeLocation = TypeLocationEnum::None;
    Action onUnlockAction;
    Ref<ui::Selectable> _returnFocus;  // the card that asked, focused again on closing
    bool _waitingForVideo = false;
    bool _wired = false;
};

}  // namespace game
