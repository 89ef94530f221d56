#pragma once
// Running frames: headless (fixed step, as fast as it can) or in an SDL2 window with an
// OpenGL 3.3 core context, paced to the target frame rate.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class Engine;

struct LoopOptions {
    int frames = -1;  // stop after this many frames; -1 runs until quit
    int width = 1280;
    int height = 720;
    std::string title = "Zarvic";
    bool vsync = false;
    bool uncapped = false;  // ignore the target frame rate (measurements)
    // Called after each frame has been rendered, before the buffers are swapped.
    std::function<void(int frameIndex)> afterFrame;
};

// Runs `frames` frames (or until quit) on the engine's fake clock.
int RunHeadless(Engine& engine, const LoopOptions& options);

// The game window. Game code never sees SDL; the renderer asks it for the GL context.
class Window {
public:
    static std::unique_ptr<Window> Create(const LoopOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 DrawableSize() const;
    void SwapBuffers();
    // Feeds events into the engine's input; returns false when the window was closed.
    bool PollEvents(Engine& engine);
    void SetClearColor(glm::vec4 color) { _clear = color; }
    void Clear();
    static Window* Current();

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
    glm::vec4 _clear{0.35f, 0.55f, 0.8f, 1.0f};
};

// Creates the window, then runs frames until quit (or `frames`). Returns the exit status.
int RunWindowed(Engine& engine, Window& window, const LoopOptions& options);

}  // namespace engine
