#pragma once
// Routes the pointer and the keyboard to the interface. It is an engine system: add it to the
// engine (engine.AddSystem(&events)) and it runs in the input phase of every frame, before any
// Update, so game code can ask IsPointerOverUI() in its Update.
//
// Pointer (mouse, or the primary touch, which the window reports as the same pointer):
//   - the target is the topmost raycast target under the pointer: canvases by sort order, then
//     drawing order; inactive objects and branches under a canvas group that does not block
//     raycasts are skipped;
//   - enter and exit go to every object on the way from the target up to its canvas;
//   - down goes to the nearest handler at or above the target; up goes to the handler that got
//     the down; click only when the pointer is released over that same click handler;
//   - drag goes to the nearest drag handler above the pressed target, after a few pixels of
//     movement unless the handler wants every movement (sliders).
//
// Keyboard (and gamepad): Escape (B, Back) raises the back event; Enter (A) submits the focused
// element; Tab and Shift+Tab move the focus through the interactable elements in drawing order;
// the arrow keys (D-pad) go to the focused element first (a slider steps) and otherwise move the
// focus to the nearest element in that direction. Only the keyboard gives focus: arrows do
// nothing until Tab has focused something, so arrow keys steer the car while no menu wants
// them, and a pointer press clears the focus. Elements covered by others (behind a popup)
// cannot take the focus.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class Component;
class GameObject;
class InputState;
}  // namespace engine

namespace ui {

class Selectable;
class Graphic;

class EventSystem final : public engine::IEngineSystem {
public:
    using BackToken = uint64_t;

    // Reads the given input, or that of the running engine when none.
    explicit EventSystem(engine::InputState* input = nullptr);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The most recently created event system still alive.
    static EventSystem* Current();

    void Input() override { Process(); }
    // One round of layout, pointer and keyboard handling.
    void Process();
    bool NeedsFreshLayout(const engine::InputState& in) const;

    // The size in pixels the interface is laid out for (the renderer bridge sets the drawable
    // size); until set, the window size of the input.
    void SetPixelSize(glm::ivec2 pixels) { _pixelSize = pixels; }
    glm::vec2 PixelSize() const;
    // Window coordinates (as the input reports them) to interface pixels.
    glm::vec2 ToPixels(glm::vec2 windowPoint) const;

    // True when the pointer is over an element that catches it, or a press that began on one
    // is still held (so a tap on a button does not also steer the car).
    bool IsPointerOverUI() const { return _overUi || (_pressActive && _pressBeganOnUi); }
    // The topmost raycast target at a point in interface pixels, from the last layout.
    Graphic* Raycast(glm::vec2 pixel) const;
    engine::GameObject* RaycastObject(glm::vec2 pixel) const;

    // Back (Escape): listeners are called newest first until one returns true.
    BackToken SubscribeBack(std::function<bool()> listener);
    void UnsubscribeBack(BackToken token);
    bool RaiseBack();

    Selectable* Focused() const { return _focused.Get(); }
    void SetFocus(Selectable* selectable);
    // Moves the focus to the next (+1) or previous (-1) focusable element in drawing order.
    void FocusNext(int step = 1);
    void MoveFocus(MoveDirection direction);
    bool IsFocusable(const Selectable& selectable) const;
    void Submit();

private:
    void ProcessPointer(engine::InputState& in);
    void ProcessKeys(engine::InputState& in);
    void UpdateHover(engine::GameObject* target, const PointerEventData& data);
    std::vector<Selectable*> Focusables() const;
    engine::InputState& In() const;

    engine::InputState* _input;
    glm::ivec2 _pixelSize{0, 0};
    bool _overUi = false;
    PointerEventData _data;
    glm::vec2 _lastPointer{0.0f};
    std::uint64_t _passAfterLayout = ~std::uint64_t{0};  // the layout count right after our own
    glm::vec2 _layoutSize{-1.0f};
    bool _pressActive = false;
    bool _pressBeganOnUi = false;
    engine::Ref<engine::Component> _downHandler;
    engine::Ref<engine::Component> _clickHandler;
    engine::Ref<engine::Component> _dragHandler;
    std::vector<engine::Ref<engine::GameObject>> _hoverChain;
    engine::Ref<Selectable> _focused;

    struct BackListener {
        BackToken token;
        std::function<bool()> listener;
    };
    std::vector<BackListener> _back;
    BackToken _nextToken = 1;
};

}  // namespace ui
