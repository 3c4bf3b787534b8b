#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "backends/sdl/DrawnText.h"

namespace backends {

// The picture of a frame's first draw commands, kept for as long as they stay the same, so that a
// frame that changes only above them (a popup over a still scene, a small animation) starts from
// one copy of it instead of drawing them all again.
class CachedLayer {
  public:
    explicit CachedLayer(SDL_Renderer* renderer) : renderer_(renderer) {}

    // How many commands it holds, when its picture is that of this frame's first ones (their
    // chained signatures, in draw order) at this output size; else 0.
    std::size_t ValidFor(const std::vector<std::uint64_t>& prefixes, int width, int height) const;
    // Points the renderer at the layer's texture, cleared to black, to draw the first count
    // commands into; false when the renderer cannot draw into textures.
    bool BeginBuild(std::size_t count, std::uint64_t prefix, int width, int height);
    // Points the renderer back at the window.
    void EndBuild();
    // Copies the picture over the whole output.
    void Copy();
    void Drop();

    // The labels drawn into it, in draw order.
    std::vector<DrawnText> texts;

  private:
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };

    SDL_Renderer* renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    int width_ = 0;
    int height_ = 0;
    std::size_t count_ = 0;
    std::uint64_t prefix_ = 0;
};

}  // namespace backends
