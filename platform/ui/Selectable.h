#pragma once
// Base of the interactive elements (buttons, sliders): the interactable switch, the visual
// states and how they show, and keyboard focus.
//
// States: Disabled when not interactable (its own switch or a canvas group above), Pressed
// while the pointer is down on it and still over it (or for a moment after Enter), Highlighted
// while the pointer is over it or it has keyboard focus, Normal otherwise. A state shows by
// tinting the target graphic (fading over real time, so it works while the game is paused), by
// swapping the target image's sprite, or not at all. An optional press scale shrinks the
// element while pressed, without touching its Transform.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiTypes.h"

namespace ui {

class Graphic;
class RectTransform;

enum class Transition { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Color normal{1.0f};
    Color highlighted{0.92f, 0.92f, 0.92f, 1.0f};
    Color pressed{0.75f, 0.75f, 0.75f, 1.0f};
    Color disabled{0.7f, 0.7f, 0.7f, 0.5f};
    float fadeDuration = 0.1f;  // seconds of real time
};

// Sprite names for the sprite-swap transition; an empty name keeps the image's own sprite.
struct SpriteStates {
    std::string highlighted;
    std::string pressed;
    std::string disabled;
};

class Selectable : public engine::Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    // Its own switch and every canvas group above it.
    bool IsInteractable() const;

    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition t) { _transition = t; }
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors) { _colors = colors; }
    const SpriteStates& Sprites() const { return _sprites; }
    void SetSprites(SpriteStates sprites) { _sprites = std::move(sprites); }
    // The graphic the transition acts on; the object's own image unless set.
    Graphic* TargetGraphic() const { return _target.Get(); }
    void SetTargetGraphic(Graphic* graphic) { _target = graphic; }
    // Scale while pressed (1 = no feedback, 0.94 is a gentle press).
    float PressScale() const { return _pressScale; }
    void SetPressScale(float scale) { _pressScale = scale; }

    SelectionState CurrentState() const;
    bool IsFocused() const;
    bool IsPointerInside() const { return _pointerInside; }
    bool IsPointerDown() const { return _pointerDown; }

    // Enabled selectables, in the order they were enabled.
    static const std::vector<Selectable*>& All();

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    Selectable() = default;
    // Shows the pressed state briefly (keyboard presses).
    void FlashPressed() { _flash = 0.12f; }
    RectTransform& OwnRect();

private:
    void ApplyVisuals(bool instant);

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    SpriteStates _sprites;
    engine::Ref<Graphic> _target;
    float _pressScale = 1.0f;

    bool _pointerInside = false;
    bool _pointerDown = false;
    float _flash = 0.0f;
    Color _tintFrom{1.0f};
    Color _tintTo{1.0f};
    float _tintTime = 0.0f;
    bool _visualsApplied = false;
    SelectionState _shownState = SelectionState::Normal;
    float _scale = 1.0f;
    RectTransform* _rect = nullptr;
};

}  // namespace ui
