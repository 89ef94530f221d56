#pragma once
// Input state for one frame: keys, mouse or touch pointer, gamepad. The windowed loop fills it
// from the window's events; headless runs and tests script it directly.

#include <glm/glm.hpp>

#include <array>
#include <string_view>

namespace engine {

enum class Key {
    None = 0,
    Up, Down, Left, Right,
    W, A, S, D,
    Space, LeftShift, RightShift, Enter, Escape, Tab, Backspace,
    C, V, P, M, R, F1, F2, F12,
    Count
};

enum class GamepadButton { A = 0, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight, Count };
enum class GamepadAxis { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

class InputState {
public:
    // Called once per frame before input is read: edges of the last frame are cleared.
    void BeginFrame();

    void SetKey(Key key, bool down);
    bool GetKey(Key key) const { return _keys[Index(key)]; }
    bool GetKeyDown(Key key) const { return _pressed[Index(key)]; }
    bool GetKeyUp(Key key) const { return _released[Index(key)]; }

    // Pointer in window pixels, origin at the top left; button 0 is the primary one.
    void SetPointerPosition(glm::vec2 position) { _pointer = position; }
    void SetPointerButton(int button, bool down);
    glm::vec2 PointerPosition() const { return _pointer; }
    bool GetPointer(int button) const { return button >= 0 && button < 3 && _buttons[button]; }
    bool GetPointerDown(int button) const { return button >= 0 && button < 3 && _buttonsPressed[button]; }
    bool GetPointerUp(int button) const { return button >= 0 && button < 3 && _buttonsReleased[button]; }
    void AddScroll(float amount) { _scroll += amount; }
    float Scroll() const { return _scroll; }

    void SetGamepadConnected(bool connected) { _gamepad = connected; }
    bool GamepadConnected() const { return _gamepad; }
    void SetGamepadButton(GamepadButton b, bool down);
    bool GetGamepadButton(GamepadButton b) const { return _padButtons[static_cast<int>(b)]; }
    bool GetGamepadButtonDown(GamepadButton b) const { return _padPressed[static_cast<int>(b)]; }
    void SetGamepadAxis(GamepadAxis a, float value) { _padAxes[static_cast<int>(a)] = value; }
    float GetGamepadAxis(GamepadAxis a) const { return _padAxes[static_cast<int>(a)]; }

    // Combined axes in -1..1: "Horizontal" (left/right, A/D, left stick) and "Vertical".
    float GetAxis(std::string_view name) const;

    // Window size in pixels (pointer coordinates refer to it).
    void SetScreenSize(glm::ivec2 size) { _screen = size; }
    glm::ivec2 ScreenSize() const { return _screen; }

    // Releases everything (focus lost).
    void ReleaseAll();

private:
    static int Index(Key k) { return static_cast<int>(k); }
    static constexpr int kKeys = static_cast<int>(Key::Count);
    static constexpr int kPad = static_cast<int>(GamepadButton::Count);
    std::array<bool, kKeys> _keys{};
    std::array<bool, kKeys> _pressed{};
    std::array<bool, kKeys> _released{};
    std::array<bool, 3> _buttons{};
    std::array<bool, 3> _buttonsPressed{};
    std::array<bool, 3> _buttonsReleased{};
    std::array<bool, kPad> _padButtons{};
    std::array<bool, kPad> _padPressed{};
    std::array<float, static_cast<int>(GamepadAxis::Count)> _padAxes{};
    glm::vec2 _pointer{0.0f};
    glm::ivec2 _screen{1280, 720};
    float _scroll = 0.0f;
    bool _gamepad = false;
};

// The input of the running engine.
class Input {
public:
    static InputState& State();
    static bool GetKey(Key key) { return State().GetKey(key); }
    static bool GetKeyDown(Key key) { return State().GetKeyDown(key); }
    static bool GetKeyUp(Key key) { return State().GetKeyUp(key); }
    static float GetAxis(std::string_view name) { return State().GetAxis(name); }
};

}  // namespace engine
