#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>

#include "platform/PictureTextures.h"

namespace backends {

// Run-time pictures kept as pixels and turned into SDL textures when drawn. Their ids start
// at kFirstId, far above the ids of the video players, so both can share one lookup.
class SdlPictureTextures : public platform::PictureTextures {
  public:
    static constexpr TextureId kFirstId = TextureId{1} << 40;

    TextureId Create(const platform::Picture& picture) override;
    bool Update(TextureId id, const platform::Picture& picture) override;
    void Release(TextureId id) override { entries_.erase(id); }

    bool Owns(TextureId id) const { return entries_.contains(id); }
    // The picture as a texture of the renderer; nullptr for an unknown id.
    SDL_Texture* Texture(SDL_Renderer* renderer, TextureId id);
    // Changes whenever the picture of an id does; -1 for an unknown id.
    std::int64_t Version(TextureId id) const;

  private:
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    struct Entry {
        platform::Picture picture;
        std::int64_t version = 0;
        std::int64_t uploaded = -1;
        SDL_Renderer* renderer = nullptr;
        std::unique_ptr<SDL_Texture, TextureDeleter> texture;
    };
    std::map<TextureId, Entry> entries_;
    TextureId next_ = kFirstId;
};

}  // namespace backends
