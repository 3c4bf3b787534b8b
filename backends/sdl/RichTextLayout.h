#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/RichTextMarkup.h"

namespace backends {

// Where a label's text goes and how it must be set: pixel size, box, alignment, spacing.
struct TextLayoutOptions {
    int pixelSize = 16;
    int boxWidth = 0;
    int boxHeight = 0;
    int column = 0;           // 0 left, 1 centre, 2 right
    int row = 0;              // 0 top, 1 middle, 2 bottom
    float spacing = 0;        // extra pixels after each character
    float unitsToPixels = 1;  // for indents given in label units
    bool boldAll = false;
    SDL_Color color{255, 255, 255, 255};  // of runs without a colour of their own
};

// One piece of a laid-out text: a word (or character) in one style, or a bullet dot.
struct LaidPiece {
    std::string text;
    int x = 0, y = 0, w = 0, h = 0;  // in pixels from the box's top left
    int pixelSize = 0;
    bool bold = false;
    bool bullet = false;
    SDL_Color color{255, 255, 255, 255};
    int link = -1;
};

struct LaidLink {
    int link = -1;
    SDL_Rect box{};  // pixels from the box's top left
};

struct TextLayout {
    std::vector<LaidPiece> pieces;
    std::vector<LaidLink> links;  // one box per link per line
    int lines = 0;
    bool fits = true;  // every line inside the box's width and the lines within its height
};

// The font for a pixel size and weight; nullptr when none can be opened.
using FontFor = std::function<TTF_Font*(int pixelSize, bool bold)>;

// Sets the runs in lines within the box: wraps at spaces (and between CJK characters),
// breaks a word wider than the box between characters, aligns each line and the block.
TextLayout LayOutRichText(const engine::RichText& text, const TextLayoutOptions& options,
                          const FontFor& fontFor);

}  // namespace backends
