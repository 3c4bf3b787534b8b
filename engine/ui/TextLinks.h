#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {

class Text;

// One box of a link's glyphs on screen; a link broken over lines has one box per line.
struct TextLinkBox {
    int link = -1;  // index into the label's links, in order of appearance
    Rect screenRect;
    friend bool operator==(const TextLinkBox&, const TextLinkBox&) = default;
};

// The index of the label's link under the screen point, or -1.
int FindIntersectingLink(const Text& text, Vector2 screenPoint);
// The id of the label's link at this index; empty when there is none.
std::string LinkId(const Text& text, int index);

}  // namespace engine
