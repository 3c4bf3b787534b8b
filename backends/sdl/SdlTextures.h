#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

namespace engine {
class Resources;
}

namespace backends {

// Sprite textures loaded once by resource name, and the rounded plate drawn for a sprite
// whose file is missing.
class SdlTextures {
  public:
    explicit SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

    // The sprite's texture, or nullptr when it has no file or the file is not a picture.
    SDL_Texture* Sprite(const engine::Resources& resources, const std::string& name);
    // A white rounded rectangle, tinted by the caller; its corners are plateRadius squares.
    SDL_Texture* RoundedPlate();
    static constexpr int kPlateSize = 64;
    static constexpr int kPlateRadius = 16;

  private:
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    using Texture = std::unique_ptr<SDL_Texture, TextureDeleter>;
    SDL_Renderer* renderer_;
    std::map<std::string, Texture, std::less<>> sprites_;  // nullptr: tried and missing
    Texture plate_;
};

}  // namespace backends
