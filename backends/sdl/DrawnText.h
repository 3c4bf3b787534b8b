#pragma once

#include <SDL.h>

#include <string>

namespace backends {

// A label as last drawn: where its rectangle and its glyphs are on screen (pixels, origin
// top left), whether its text fitted the rectangle without being cut, and the scroll view that
// cuts what it shows.
struct DrawnText {
    std::string path;
    SDL_Rect box{};
    SDL_Rect ink{};
    bool fits = true;
    // Drawn inside the view of a scroll area: what lies outside `clip` is not drawn.
    bool clipped = false;
    SDL_Rect clip{};
};

}  // namespace backends
