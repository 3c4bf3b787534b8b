#include "backends/sdl/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "backends/sdl/SdlBytes.h"

namespace backends {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

std::optional<platform::Picture> SdlImageDecoder::Decode(std::span<const std::uint8_t> bytes,
                                                         std::size_t maxPixels) {
    if (bytes.empty()) return std::nullopt;
    SDL_RWops* source = RWFromBytes(bytes);
    if (!source) return std::nullopt;
    const Surface loaded(IMG_Load_RW(source, 1));
    if (!loaded || loaded->w <= 0 || loaded->h <= 0 ||
        static_cast<std::size_t>(loaded->w) * static_cast<std::size_t>(loaded->h) > maxPixels)
        return std::nullopt;
    const Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return std::nullopt;
    platform::Picture picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&picture.rgba[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    return picture;
}

}  // namespace backends
