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
// Keyboard and gamepad: Escape (B, Back) raises the back event; Enter (A) submits the focused
// element; Tab and Shift+Tab move the focus through the focusable elements in drawing order.
// The arrow keys, the D-pad and the left stick are one set of directions: each goes to the
// focused element first (a slider steps) and otherwise moves the focus to the nearest element
// that way, preferring those that overlap the focused one across the move. A direction acts
// once when pressed and, while held, again after 0.4 s and then every 0.15 s of real time,
// once a frame at most whatever mix of keys, pad and stick holds it. With nothing focused,
// the arrow keys do nothing unless SetArrowsStartFocus(true) (the car steers with them while
// driving; menus switch it on), and then focus what Tab would; the D-pad always may, having
// no car to steer; the left stick only counts while arrows start the focus or something is
// focused, and a stick already pushed when it starts to count must come back to the middle
// first. A pointer press clears the focus.
//
// Focusable: an interactable, active selectable that has been laid out on screen and is not
// covered: what catches the pointer at its centre is the element itself, a part of it, or
// something drawn before it (the panel it lies on); nothing under a canvas group that lets
// the pointer through.
//
// KeyboardNavigating() tells which kind of input came last, so a screen shown from the
// keyboard can focus its main button (FocusFirstUnder) and one shown by a click need not.

#include <array>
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
struct RaycastTarget;

class EventSystem final : public engine::IEngineSystem {
public:
    using BackToken = uint64_t;

    // The left stick counts as a direction beyond this deflection.
    static constexpr float kStickThreshold = 0.5f;
    // A held direction repeats after this delay, then at this interval (seconds, real time).
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.15f;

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
    // Focuses the first focusable element at or under `root`, in Tab order, laying the
    // canvases out first so a screen switched on this frame counts. Returns it; when there is
    // none, the focus is left as it is and null returned.
    Selectable* FocusFirstUnder(engine::GameObject& root);
    // Focuses `selectable` now, or, when it cannot take the focus yet (still growing in, not yet
    // laid out), as soon as it can within `seconds` of real time. The wait is given up when the
    // focus goes elsewhere meanwhile or the pointer is used.
    void FocusWhenReady(Selectable* selectable, float seconds = 0.6f);
    Selectable* PendingFocus() const { return _pendingFocus.Get(); }

    // Whether an arrow key (D-pad, left stick) with nothing focused starts the focus.
    void SetArrowsStartFocus(bool on) { _arrowsStartFocus = on; }
    bool ArrowsStartFocus() const { return _arrowsStartFocus; }
    // True after a navigation key (Tab, arrows, Enter, Escape), a gamepad A, B, Back or D-pad
    // press or a stick move; false after the pointer moves or presses.
    bool KeyboardNavigating() const { return _keyboardNavigating; }

private:
    struct HeldDirection {
        bool held = false;
        float heldFor = 0.0f;     // seconds since it was pressed
        float nextRepeat = 0.0f;  // heldFor at which it acts again
    };

    void LayOut();
    void ProcessPointer(engine::InputState& in);
    void ProcessKeys(engine::InputState& in);
    void ProcessDirections(engine::InputState& in);
    void Navigate(MoveDirection direction, bool mayStartFocus);
    const RaycastTarget* TopTarget(glm::vec2 pixel) const;
    void UpdateHover(engine::GameObject* target, const PointerEventData& data);
    std::vector<Selectable*> Focusables() const;
    engine::InputState& In() const;

    engine::InputState* _input;
    glm::ivec2 _pixelSize{0, 0};
    bool _overUi = false;
    PointerEventData _data;
    glm::vec2 _lastPointer{0.0f};
    glm::vec2 _lastWindowPointer{0.0f};
    std::uint64_t _passAfterLayout = ~std::uint64_t{0};  // the layout count right after our own
    glm::vec2 _layoutSize{-1.0f};
    bool _pressActive = false;
    bool _pressBeganOnUi = false;
    engine::Ref<engine::Component> _downHandler;
    engine::Ref<engine::Component> _clickHandler;
    engine::Ref<engine::Component> _dragHandler;
    std::vector<engine::Ref<engine::GameObject>> _hoverChain;
    engine::Ref<Selectable> _focused;
    engine::Ref<Selectable> _pendingFocus;
    float _pendingFocusLeft = 0.0f;  // seconds of real time
    bool _arrowsStartFocus = false;
    bool _keyboardNavigating = false;
    std::array<HeldDirection, 4> _held{};  // by MoveDirection
    int _stickDirection = -1;              // the stick's direction last round, or -1
    bool _stickBlocked = false;            // pushed while it did not count: wait for the middle
    bool _laidOut = false;                 // this round has a layout of its own

    struct BackListener {
        BackToken token;
        std::function<bool()> listener;
    };
    std::vector<BackListener> _back;
    BackToken _nextToken = 1;
};

}  // namespace ui
