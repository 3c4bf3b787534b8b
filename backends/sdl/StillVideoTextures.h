#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "backends/sdl/FfmpegVideoDecoder.h"
#include "engine/Resources.h"

namespace backends {

// The pictures of videos whose players only keep time (a scenario's recorded run), for a
// picture of the window: the frame of the video's file at the time its player is at, decoded
// when asked for, as SDL textures found by the texture id that the app puts on an image.
class StillVideoTextures {
  public:
    // Where a player is: its clip and its current frame at its frame rate.
    struct Position {
        std::string clip;
        std::int64_t frame = -1;
        double frameRate = 0.0;
    };
    using Lookup = std::function<std::optional<Position>(std::uint64_t id)>;

    StillVideoTextures(SDL_Renderer* renderer, const engine::Resources& resources, Lookup lookup)
        : renderer_(renderer), resources_(resources), lookup_(std::move(lookup)) {}

    // The texture with the file's picture at the player's time; nullptr for an unknown id,
    // before the first frame or when the file cannot be read.
    SDL_Texture* Texture(std::uint64_t id);
    // Changes whenever the picture of Texture(id) does; -1 for an unknown id.
    std::int64_t Version(std::uint64_t id) const;

  private:
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    struct Entry {
        std::string clip;
        std::unique_ptr<FfmpegVideoDecoder> decoder;
        std::int64_t decoded = -1;  // the file's frame last decoded
        bool failed = false;
        std::unique_ptr<SDL_Texture, TextureDeleter> texture;
        std::int64_t shown = -1;  // the file's frame in the texture
    };
    // Decodes the file's frame (its last past its end) into the entry's texture; false when it
    // cannot.
    bool ShowFrame(Entry& entry, std::int64_t frame);

    SDL_Renderer* renderer_;
    const engine::Resources& resources_;
    Lookup lookup_;
    std::map<std::uint64_t, Entry> entries_;
};

}  // namespace backends
