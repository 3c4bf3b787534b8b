#include "backends/sdl/SdlTextures.h"

#include <SDL_image.h>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace backends {

namespace {

constexpr int kPlateSize = SdlTextures::kPlateSize;
constexpr int kPlateRadius = SdlTextures::kPlateRadius;

struct SurfaceDeleter {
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

SDL_Texture* SdlTextures::Sprite(const engine::Resources& resources, const std::string& name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second.get();
    Texture texture;
    if (auto path = resources.Find(name, engine::ResourceKind::Sprite)) {
        texture.reset(IMG_LoadTexture(renderer_, path->c_str()));
        if (!texture)
            engine::Debug::LogWarning("Renderer: cannot read the sprite " + name + ": " +
                                      IMG_GetError());
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    }
    return sprites_.emplace(name, std::move(texture)).first->second.get();
}

SDL_Texture* SdlTextures::RoundedPlate() {
    if (plate_) return plate_.get();
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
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
