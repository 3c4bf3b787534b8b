#pragma once

#include <SDL.h>

#include <string>

namespace backends {

// A label as last drawn: where its rectangle and its glyphs are on screen (pixels, origin
// top left), and whether its text fitted the rectangle without being cut.
struct DrawnText {
    std::string path;
    SDL_Rect box{};
    SDL_Rect ink{};
    bool fits = true;
};

}  // namespace backends
