#pragma once

#include <SDL.h>

#include <string_view>

namespace backends {

// Whether an OpenGL renderer name (GL_RENDERER) is a rasteriser running on the CPU, such as
// Mesa's llvmpipe on a machine without a GPU.
bool IsSoftwareRasteriser(std::string_view glRenderer);

// The cheapest good renderer for a window: an accelerated one on a GPU (synced to the display
// when vsync is set), SDL's own software renderer when asked for or when the accelerated one
// would only be OpenGL emulated on the CPU, which costs several cores for the same picture.
// nullptr, with SDL's error, when none can be made. SDL_RENDER_DRIVER, when set, is obeyed.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, bool software, bool vsync);

}  // namespace backends
