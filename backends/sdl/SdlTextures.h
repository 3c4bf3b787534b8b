#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine {
class Resources;
}

namespace backends {

// Sprite textures loaded once by resource name (and kept scaled to the sizes they are drawn
// at, since the software renderer copies unscaled pictures far faster), and the rounded
// plate drawn for a sprite whose file is missing.
class SdlTextures {
  public:
    explicit SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

    // The sprite's texture, or nullptr when it has no file or the file is not a picture.
    SDL_Texture* Sprite(const engine::Resources& resources, const std::string& name);
    // The sprite scaled to this pixel size, or at its own size when that one is asked for or
    // the size is out of range; nullptr as Sprite.
    SDL_Texture* SpriteAt(const engine::Resources& resources, const std::string& name, int width,
                          int height);
    // Whether the sprite has no transparent pixel, so it may be copied without blending.
    bool IsOpaque(const std::string& name) const;
    // A white rounded rectangle, tinted by the caller; its corners are plateRadius squares.
    SDL_Texture* RoundedPlate();
    static constexpr int kPlateSize = 64;
    static constexpr int kPlateRadius = 16;

  private:
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    using Texture = std::unique_ptr<SDL_Texture, TextureDeleter>;
    struct Entry {
        std::unique_ptr<SDL_Surface, SurfaceDeleter> pixels;  // ARGB8888, for scaling
        Texture texture;                                      // nullptr: tried and missing
        bool opaque = false;
        std::map<std::pair<int, int>, Texture> scaled;
    };
    Entry& Load(const engine::Resources& resources, const std::string& name);
    Texture InScreenFormat(const SDL_Surface& pixels, Texture fallback);

    SDL_Renderer* renderer_;
    std::map<std::string, Entry, std::less<>> sprites_;
    Texture plate_;
};

}  // namespace backends
