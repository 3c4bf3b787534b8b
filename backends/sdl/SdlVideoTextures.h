#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>

namespace backends {

class FfmpegVideoPlayerFactory;

// The pictures of the playing videos as SDL textures, found by the texture id that the app puts
// on an image; each is updated from its player's current frame when it is drawn.
class SdlVideoTextures {
  public:
    SdlVideoTextures(SDL_Renderer* renderer, const FfmpegVideoPlayerFactory& players)
        : renderer_(renderer), players_(players) {}

    // The texture with the video's current frame; nullptr for an unknown id or before the
    // video has a frame.
    SDL_Texture* Texture(std::uint64_t id);
    // Changes whenever the picture of Texture(id) does: the video's current frame; -1 for an
    // unknown id.
    std::int64_t Version(std::uint64_t id) const;

  private:
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    struct Entry {
        std::unique_ptr<SDL_Texture, TextureDeleter> texture;
        int width = 0;
        int height = 0;
        std::int64_t frame = -1;
    };

    SDL_Renderer* renderer_;
    const FfmpegVideoPlayerFactory& players_;
    std::map<std::uint64_t, Entry> entries_;
};

}  // namespace backends
