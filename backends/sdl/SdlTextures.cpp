#include "backends/sdl/SdlTextures.h"

#include <SDL_image.h>

#include "backends/sdl/SdlBytes.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace backends {

namespace {

constexpr int kPlateSize = SdlTextures::kPlateSize;
constexpr int kPlateRadius = SdlTextures::kPlateRadius;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Coverage of a pixel by the rounded rectangle, sampled at its centre.
bool InsidePlate(int x, int y) {
    const auto clampToCorner = [](int v) {
        const int lo = kPlateRadius, hi = kPlateSize - kPlateRadius;
        return v < lo ? lo : (v >= hi ? hi - 1 : v);
    };
    const float dx = static_cast<float>(x - clampToCorner(x)) + 0.5f;
    const float dy = static_cast<float>(y - clampToCorner(y)) + 0.5f;
    return dx * dx + dy * dy <= static_cast<float>(kPlateRadius * kPlateRadius);
}

}  // namespace

// Sizes kept per sprite; a sprite drawn at ever new sizes (an animation) starts over.
constexpr std::size_t kMaxSizesPerSprite = 8;
constexpr int kMaxScaledSide = 4096;

SdlTextures::Entry& SdlTextures::Load(const engine::Resources& resources, const std::string& name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    Entry entry;
    if (const auto bytes = resources.LoadBytes(name, engine::ResourceKind::Sprite)) {
        std::unique_ptr<SDL_Surface, SurfaceDeleter> loaded;
        if (SDL_RWops* source = RWFromBytes(*bytes)) loaded.reset(IMG_Load_RW(source, 1));
        if (loaded)
            entry.pixels.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (entry.pixels)
            entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, entry.pixels.get()));
        if (!entry.texture) {
            engine::Debug::LogWarning("Renderer: cannot read the sprite " + name + ": " +
                                      IMG_GetError());
            entry.pixels.reset();
        }
    }
    if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
        entry.opaque = true;
        const SDL_Surface& s = *entry.pixels;
        for (int y = 0; y < s.h && entry.opaque; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
            for (int x = 0; x < s.w && entry.opaque; ++x)
                entry.opaque = (row[x] >> 24) == 0xFF;
        }
    }
    if (entry.opaque) entry.texture = InScreenFormat(*entry.pixels, std::move(entry.texture));
    return sprites_.emplace(name, std::move(entry)).first->second;
}

// An opaque picture in the window's own pixel format is copied as plain memory.
SdlTextures::Texture SdlTextures::InScreenFormat(const SDL_Surface& pixels, Texture fallback) {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    const Uint32 format =
        window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
    if (format == SDL_PIXELFORMAT_UNKNOWN || format == pixels.format->format) return fallback;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> converted(
        SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&pixels), format, 0));
    Texture texture;
    if (converted) texture.reset(SDL_CreateTextureFromSurface(renderer_, converted.get()));
    if (!texture) return fallback;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* SdlTextures::Sprite(const engine::Resources& resources, const std::string& name) {
    return Load(resources, name).texture.get();
}

SDL_Texture* SdlTextures::SpriteAt(const engine::Resources& resources, const std::string& name,
                                   int width, int height) {
    Entry& entry = Load(resources, name);
    if (!entry.texture) return nullptr;
    if (width <= 0 || height <= 0 || width > kMaxScaledSide || height > kMaxScaledSide ||
        (width == entry.pixels->w && height == entry.pixels->h))
        return entry.texture.get();
    const auto key = std::make_pair(width, height);
    if (auto it = entry.scaled.find(key); it != entry.scaled.end()) return it->second.get();
    if (entry.scaled.size() >= kMaxSizesPerSprite) entry.scaled.clear();
    std::unique_ptr<SDL_Surface, SurfaceDeleter> scaled(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    Texture texture;
    if (scaled && SDL_SoftStretchLinear(entry.pixels.get(), nullptr, scaled.get(), nullptr) == 0)
        texture.reset(SDL_CreateTextureFromSurface(renderer_, scaled.get()));
    if (!texture) return entry.texture.get();
    if (entry.opaque) texture = InScreenFormat(*scaled, std::move(texture));
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return entry.scaled.emplace(key, std::move(texture)).first->second.get();
}

bool SdlTextures::IsOpaque(const std::string& name) const {
    const auto it = sprites_.find(name);
    return it != sprites_.end() && it->second.opaque;
}

SDL_Texture* SdlTextures::RoundedPlate() {
    if (plate_) return plate_.get();
    std::unique_ptr<SDL_Surface, SurfaceFree> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kPlateSize, kPlateSize, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return nullptr;
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    const int stride = surface->pitch / 4;
    for (int y = 0; y < kPlateSize; ++y)
        for (int x = 0; x < kPlateSize; ++x)
            pixels[y * stride + x] = InsidePlate(x, y) ? 0xFFFFFFFFu : 0x00FFFFFFu;
    plate_.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (plate_) {
        SDL_SetTextureBlendMode(plate_.get(), SDL_BLENDMODE_BLEND);
        // Stretched over a large button, a sharp plate shows its pixels as steps.
        SDL_SetTextureScaleMode(plate_.get(), SDL_ScaleModeLinear);
    }
    return plate_.get();
}

}  // namespace backends
