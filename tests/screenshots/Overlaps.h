#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace backends {
class SdlRenderer;
}
namespace engine {
class Engine;
}

namespace screenshots {

// Two things on screen that run into each other in a drawn frame.
struct Overlap {
    std::string rule;    // which of the rules below it breaks
    std::string first;   // the path of the one drawn first
    std::string second;  // the path of the one drawn over it
    SDL_Rect where{};    // where they meet (pixels, top-left origin)
};

// Draws the engine's scene again as it stands and reads a rectangle of that picture
// (0xRRGGBB, top-left origin), so that an overlap is confirmed by what each part draws.
struct Redrawing {
    std::function<void()> draw;
    std::function<std::vector<Uint32>(const SDL_Rect&)> pixels;
};

// The rules, each broken only where both parts visibly draw inside the place they share.
// Controls are the buttons, toggles, sliders and sticks that show, greyed or not, under no layer (a
// popup's window or dimmer, an open list: a big picture drawn later that hides them whole).
// - "controls": two controls share more than a sliver of screen;
// - "picture over control": a picture from elsewhere covers part of a control (a badge of the
//   control's own panel belongs there);
// - "texts": two labels' letters share a place, with no layer drawn between them;
// - "text and control": a label's letters cross the edge of a control it is not part of;
// - "picture over text": a picture drawn after a label covers its letters, and is no layer.
// Content scrolled away counts only where its scroll view shows it.
std::vector<Overlap> FindOverlaps(engine::Engine& engine, const backends::SdlRenderer& renderer,
                                  const Redrawing& redrawing);

// One line naming the rule, both parts and the place.
std::string OverlapText(const Overlap& overlap);

}  // namespace screenshots
