#pragma once
// A screen: every full-screen view, bar and popup. Screens are shown, hidden, pushed and popped
// by class through the scene's GUIController, with an appear and a disappear effect.
//
// Hooks for derived screens (all do nothing here):
//   OnShow()     one frame after the screen was shown (dropped if it is hidden within that frame)
//   OnHide()     when it is hidden
//   EndEffect()  when an appear animation has finished
//   BackButton() when the player asks to go back while this screen is on top
//   ShowTips()   when the screen is asked to show its tips

#include "game/core/Engine.h"
#include "game/core/Types.h"

namespace ui {
class CanvasGroup;
class RectTransform;
}  // namespace ui

namespace game {

class GUIScreen : public Component {
public:
    enum class EffectType { Scale = 0, Alpha = 1, None = 2 };
    static constexpr float kEffectSeconds = 0.2f;

    ScreenLayer GetScreenLayer() const { return guiLayer; }
    bool IsShowed() const { return showed; }
    bool IgnoreLastScreen() const { return ignoreLastScreen; }
    int OffsetZ = 0;  // depth in the screen stack: 0 for the top
    // Grows with every show; within a layer the screen shown last is drawn on top.
    unsigned long long ShownOrder() const { return _shownOrder; }

    virtual void Show();
    virtual void Hide();

    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void EndEffect() {}
    virtual void BackButton() {}
    virtual void ShowTips() {}

    // Designer fields.
    ScreenLayer guiLayer = ScreenLayer::None;
    EffectType appearEffect = EffectType::None;
    EffectType fadeEffect = EffectType::None;
    Ref<ui::RectTransform> panelScreenTransform;
    Ref<ui::CanvasGroup> canvasGroup;
    bool ignoreLastScreen = false;

    // Internal: hide as the manager does (flag, effect, OnHide) without re-sorting.
    void HideByManager();

    ~GUIScreen() override;

private:
    friend class GUIController;
    void Effect(bool isAppear);
    Transform& EffectTransform();
    Routine CallOnShowNextFrame();
    void KillEffects();

    bool showed = false;
    unsigned long long _shownOrder = 0;
    static inline unsigned long long _showCounter = 0;
};

}  // namespace game
