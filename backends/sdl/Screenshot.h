#pragma once

#include <SDL.h>

#include <string>

namespace backends {

// Writes what the renderer has drawn so far as a PNG file; false (logged) when it cannot.
[[nodiscard]] bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path);

}  // namespace backends
