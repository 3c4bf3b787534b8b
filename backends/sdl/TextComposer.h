#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <memory>

#include "backends/sdl/GlowMaterial.h"
#include "backends/sdl/RichTextLayout.h"

namespace backends {

// A laid-out text drawn once into one picture: the glow passes, then the glyphs over them.
struct ComposedText {
    struct SurfaceDeleter {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;  // nullptr: nothing to draw
    int x = 0, y = 0;  // its top left, in pixels from the box's top left
    SDL_Rect ink{};    // the glyphs' lit pixels (glow left out), from the box's top left
};

// The font for a pixel size, weight and outline width; nullptr when none can be opened.
using OutlinedFontFor = std::function<TTF_Font*(int pixelSize, bool bold, int outline)>;

ComposedText ComposeText(const TextLayout& layout, const GlowMaterial* material,
                         const OutlinedFontFor& fontFor);

}  // namespace backends
