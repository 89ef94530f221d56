// Not a benchmark: the game's window and frame loop with nothing in them. It opens the same
// SDL window and OpenGL 3.3 context as the game, clears and swaps for --frames N frames (300
// by default) at the game's frame rate, and exits. bench/peak_memory.sh measures its peak
// memory as the floor that the windowed game sits on: whatever the window system and the GL
// driver take before the game has made a single object.

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameLoop.h"

int main(int argc, char** argv) {
    engine::LoopOptions loop;
    loop.frames = 300;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            loop.frames = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: window_floor [--frames N]\n";
            return 2;
        }
    }
    engine::Application::SetTargetFrameRate(60);  // as the game sets it in the menu
    engine::SystemClock clock;
    engine::Engine eng(&clock);
    std::string error;
    const auto window = engine::Window::Create(loop, &error);
    if (!window) {
        std::cerr << "window_floor: " << error << "\n";
        return 1;
    }
    return engine::RunWindowed(eng, *window, loop);
}
