/*
 * Turns raw key, pointer and gamepad changes into held states plus edges that last one frame.
 * BeginFrame wipes the edges and the scroll sum, the setters record new ones, and readers look
 * afterwards, so an edge set before BeginFrame is lost.
 */
#include "platform/engine/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

void InputState::BeginFrame() {
    _pressed.fill(false);
    _released.fill(false);
    _buttonsPressed.fill(false);
    _buttonsReleased.fill(false);
    _padPressed.fill(false);
    _scroll = 0.0f;
}

// An edge is set only when the stored state changes, so a repeated down gives no second press.
// Down and up within one frame leave both edges set.
void InputState::SetKey(Key key, bool down) {
    const int i = Index(key);
    if (i <= 0 || i >= kKeys) return;
    if (down && !_keys[i]) _pressed[i] = true;
    if (!down && _keys[i]) _released[i] = true;
    _keys[i] = down;
}

void InputState::SetPointerButton(int button, bool down) {
    if (button < 0 || button >= 3) return;
    if (down && !_buttons[button]) _buttonsPressed[button] = true;
    if (!down && _buttons[button]) _buttonsReleased[button] = true;
    _buttons[button] = down;
}

void InputState::SetGamepadButton(GamepadButton b, bool down) {
    const int i = static_cast<int>(b);
    if (down && !_padButtons[i]) _padPressed[i] = true;
    _padButtons[i] = down;
}

float InputState::GetAxis(std::string_view name) const {
    // Dead zone without rescaling: 0.1 reads as 0, 0.2 stays 0.2.
    auto stick = [](float v) { return std::fabs(v) < 0.15f ? 0.0f : v; };
    float v = 0.0f;
    if (name == "Horizontal") {
        if (GetKey(Key::Left) || GetKey(Key::A)) v -= 1.0f;
        if (GetKey(Key::Right) || GetKey(Key::D)) v += 1.0f;
        if (_gamepad) v += stick(GetGamepadAxis(GamepadAxis::LeftX));
    } else if (name == "Vertical") {
        if (GetKey(Key::Down) || GetKey(Key::S)) v -= 1.0f;
        if (GetKey(Key::Up) || GetKey(Key::W)) v += 1.0f;
        if (_gamepad) {
            v += GetGamepadAxis(GamepadAxis::TriggerRight) - GetGamepadAxis(GamepadAxis::TriggerLeft);
        }
    }
    // D plus a stick at 0.5 sums to 1.5 and is cut to 1; A and D together cancel out.
    return std::clamp(v, -1.0f, 1.0f);
}

// Going through the setters gives held keys and buttons their release edge.
void InputState::ReleaseAll() {
    for (int i = 1; i < kKeys; ++i) SetKey(static_cast<Key>(i), false);
    for (int b = 0; b < 3; ++b) SetPointerButton(b, false);
    _padButtons.fill(false);
    _padAxes.fill(0.0f);
}

namespace {
InputState g_fallbackInput;
}

InputState& Input::State() {
    Engine* e = Engine::TryGet();
    return e ? e->GetInput() : g_fallbackInput;
}

}  // namespace engine
