#include "backends/sdl/Screenshot.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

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
    // SDL_image does not report a failed write (a full disk gives a cut file and success), so
    // the picture is made in memory and written here, where every failure is seen. A PNG is
    // never much larger than its raw pixels.
    const std::size_t raw = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    std::vector<unsigned char> png(raw + raw / 100 + static_cast<std::size_t>(h) + 65536);
    SDL_RWops* memory = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    const bool encoded = memory && IMG_SavePNG_RW(surface.get(), memory, 0) == 0;
    const Sint64 length = memory ? SDL_RWtell(memory) : -1;
    if (memory) SDL_RWclose(memory);
    if (!encoded || length <= 0 || static_cast<std::size_t>(length) >= png.size()) {
        engine::Debug::LogError("Screenshot: cannot encode the picture: " +
                                std::string(IMG_GetError()));
        return false;
    }
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(length));
    file.close();
    if (!file) {
        engine::Debug::LogError("Screenshot: cannot write " + path +
                                (errno != 0 ? std::string(": ") + std::strerror(errno) : ""));
        return false;
    }
    return true;
}

}  // namespace backends
