#include "backends/sdl/Screenshot.h"

#include <SDL_image.h>

#include <memory>

#include "engine/Log.h"

namespace backends {

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        engine::Debug::LogError(std::string("Screenshot: no picture: ") + SDL_GetError());
        return false;
    }
    const auto freeSurface = [](SDL_Surface* s) { SDL_FreeSurface(s); };
    std::unique_ptr<SDL_Surface, decltype(freeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), freeSurface);
    if (!surface || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                         surface->pixels, surface->pitch) != 0) {
        engine::Debug::LogError(std::string("Screenshot: cannot read the picture: ") +
                                SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        engine::Debug::LogError("Screenshot: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace backends
