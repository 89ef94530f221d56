/*
 * Drives the engine frame by frame, either bare or inside an SDL window. Window::Create sets up
 * SDL, the window and the GL context, and the destructor takes them down again. Each turn of
 * RunWindowed polls SDL events into the engine's InputState, clears the back buffer, runs the
 * engine frame, calls afterFrame, swaps and then sleeps until the next frame is due. Both loops
 * stop on a quit request or when the frame limit is reached.
 */
#include "platform/engine/FrameLoop.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <thread>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {
// Borrowed pointer behind Window::Current(). It is set only once Create has fully succeeded and
// cleared when that window is destroyed.
Window* g_window = nullptr;

// Keycodes follow the keyboard layout, not the physical position, so Key::W is the key that types
// w. Keys not listed become Key::None.
Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_SPACE: return Key::Space;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_c: return Key::C;
        case SDLK_v: return Key::V;
        case SDLK_p: return Key::P;
        case SDLK_m: return Key::M;
        case SDLK_r: return Key::R;
        case SDLK_F1: return Key::F1;
        case SDLK_F2: return Key::F2;
        case SDLK_F12: return Key::F12;
        default: return Key::None;
    }
}

// When ok comes back false the returned A is only a filler, and the caller must drop the event.
GamepadButton MapPadButton(Uint8 b, bool& ok) {
    ok = true;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        default: ok = false; return GamepadButton::A;
    }
}
}  // namespace

// Keeps SDL types out of the header. The handles are owned, stay null until created and are
// released by ~Window.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_GameController* pad = nullptr;
};

int RunHeadless(Engine& engine, const LoopOptions& options) {
    // A negative limit runs until quit and 0 runs nothing. A quit requested during a frame still
    // lets that frame's afterFrame run.
    for (int i = 0; (options.frames < 0 || i < options.frames) && !engine.QuitRequested(); ++i) {
        engine.Frame();
        if (options.afterFrame) options.afterFrame(i);
    }
    return 0;
}

std::unique_ptr<Window> Window::Create(const LoopOptions& options, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("SDL could not start its video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    std::unique_ptr<Window> w(new Window());
    // Needed before the first early return below: ~Window skips its cleanup without an Impl, and
    // SDL's subsystems would stay started.
    w->_impl = std::make_unique<Impl>();
    w->_impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->_impl->window) {
        if (error) *error = std::string("The window could not be created: ") + SDL_GetError();
        return nullptr;
    }
    // Creating the context also makes it current on this thread, which the swap interval below
    // depends on.
    w->_impl->context = SDL_GL_CreateContext(w->_impl->window);
    if (!w->_impl->context) {
        if (error) *error = std::string("OpenGL 3.3 is not available: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    g_window = w.get();
    return w;
}

Window::~Window() {
    if (g_window == this) g_window = nullptr;
    if (!_impl) return;
    // Released in reverse order of dependence: the context goes before its window, and SDL's
    // subsystems go last.
    if (_impl->pad) SDL_GameControllerClose(_impl->pad);
    if (_impl->context) SDL_GL_DeleteContext(_impl->context);
    if (_impl->window) SDL_DestroyWindow(_impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

Window* Window::Current() { return g_window; }

// Size in pixels, which can exceed the window size on high-DPI screens: a 1280x720 window at
// double scale gives 2560x1440.
glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    return {w, h};
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(_impl->window); }

void Window::Clear() {
    const glm::ivec2 size = DrawableSize();
    // Set again on each clear, so the viewport follows a resized window.
    glViewport(0, 0, size.x, size.y);
    glClearColor(_clear.r, _clear.g, _clear.b, _clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Drains the whole SDL queue before returning. A quit event only marks the result, so events
// queued after it are still handled.
bool Window::PollEvents(Engine& engine) {
    InputState& in = engine.GetInput();
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat events are dropped, so a held key counts as one press.
                if (!e.key.repeat) in.SetKey(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION: in.SetPointerPosition({float(e.motion.x), float(e.motion.y)}); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Left is 0, right is 1, and the middle and extra buttons share 2.
                const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                // The position goes in before the button, so a click is placed where it happened
                // even if no motion event came first.
                in.SetPointerPosition({float(e.button.x), float(e.button.y)});
                in.SetPointerButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL: in.AddScroll(float(e.wheel.y)); break;
            case SDL_CONTROLLERDEVICEADDED:
                // Only one pad is used at a time; others are ignored while it is open. SDL also
                // sends this event for pads already plugged in at startup.
                if (!_impl->pad) {
                    _impl->pad = SDL_GameControllerOpen(e.cdevice.which);
                    in.SetGamepadConnected(_impl->pad != nullptr);
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (_impl->pad) {
                    SDL_GameControllerClose(_impl->pad);
                    _impl->pad = nullptr;
                    in.SetGamepadConnected(false);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                bool ok = false;
                const GamepadButton b = MapPadButton(e.cbutton.button, ok);
                if (ok) in.SetGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                // The raw range is -32768 to 32767, so full negative would give about -1.00003
                // without the clamp; 16384 gives about 0.5.
                const float v = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
                GamepadAxis a = GamepadAxis::LeftX;
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX: a = GamepadAxis::LeftX; break;
                    case SDL_CONTROLLER_AXIS_LEFTY: a = GamepadAxis::LeftY; break;
                    case SDL_CONTROLLER_AXIS_RIGHTX: a = GamepadAxis::RightX; break;
                    case SDL_CONTROLLER_AXIS_RIGHTY: a = GamepadAxis::RightY; break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: a = GamepadAxis::TriggerLeft; break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: a = GamepadAxis::TriggerRight; break;
                    default: break;
                }
                in.SetGamepadAxis(a, v);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Keys let go while another window has the focus send no key-up here, so
                    // without this they would stay held.
                    in.ReleaseAll();
                    engine.SetApplicationPaused(true);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    engine.SetApplicationPaused(false);
                }
                break;
            default: break;
        }
    }
    int w = 0, h = 0;
    // Window units rather than pixels, to match the mouse positions SDL reports.
    SDL_GetWindowSize(_impl->window, &w, &h);
    in.SetScreenSize({w, h});
    return open;
}

int RunWindowed(Engine& engine, Window& window, const LoopOptions& options) {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    for (int i = 0; (options.frames < 0 || i < options.frames) && !engine.QuitRequested(); ++i) {
        // A closed window ends the loop before another frame runs.
        if (!window.PollEvents(engine)) break;
        // Checked on each turn, so a change of the timeout during play takes effect with the next
        // frame.
        if (Application::SleepTimeout() == Application::kNeverSleep) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
        // Comes before Frame(), whose render step draws into the cleared buffer.
        window.Clear();
        engine.Frame();
        if (options.afterFrame) options.afterFrame(i);
        window.SwapBuffers();
        const int fps = options.uncapped ? -1 : Application::TargetFrameRate();
        if (fps > 0) {
            // Deadlines advance by a fixed step instead of starting from now, so small sleep
            // errors do not add up. At 60 fps the step is 16666 microseconds. A frame that ends 30
            // ms late skips its sleep, and the following ones run without sleeping until the
            // schedule is met; one 150 ms late restarts the schedule from now.
            next += std::chrono::microseconds(1000000 / fps);
            const auto now = clock::now();
            if (next > now) {
                std::this_thread::sleep_until(next);
            } else if (now - next > std::chrono::milliseconds(100)) {
                next = now;  // fell far behind: don't try to catch up
            }
        } else {
            // Keeps the deadline current while uncapped, so a target rate set later starts without
            // a backlog.
            next = clock::now();
        }
    }
    return 0;
}

}  // namespace engine
