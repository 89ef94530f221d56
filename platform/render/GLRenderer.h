#pragma once
// The OpenGL 3.3 core renderer (forward shading, instanced drawing).
//
// The caller owns the window: create an SDL window with SDL_WINDOW_OPENGL, a 3.3 core
// context (double-buffered, with a depth buffer) and make it current, then create the
// renderer. Each frame: BeginFrame(drawable size) ... EndFrame(), optionally
// SaveScreenshot, then swap the window. Destroy the renderer while the context is still
// current.

#include <memory>

#include "platform/render/IRenderer.h"

namespace render {

// None, with the reason logged, when no current context is there or it is older than 3.3.
std::unique_ptr<IRenderer> CreateGLRenderer();

}  // namespace render
