#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace screenshots {

// Rectangles and pixels of a window's picture (top-left origin), as the screen checks use them.

inline std::string RectText(const SDL_Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
    return out.str();
}

inline bool InsideWindow(const SDL_Rect& r, int width, int height) {
    // One pixel of slack for rounding at the edges.
    return r.x >= -1 && r.y >= -1 && r.x + r.w <= width + 1 && r.y + r.h <= height + 1;
}

inline SDL_Rect ClipToWindow(const SDL_Rect& r, int width, int height) {
    const int x0 = std::clamp(r.x, 0, width), y0 = std::clamp(r.y, 0, height);
    const int x1 = std::clamp(r.x + r.w, 0, width), y1 = std::clamp(r.y + r.h, 0, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Whether one colour channel of two 0xRRGGBB pixels differs by more than step.
inline bool Changed(Uint32 a, Uint32 b, int step) {
    for (int shift : {0, 8, 16}) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > step) return true;
    }
    return false;
}

// How many pixels of area differ between a whole frame of the given width and the pixels of
// that area alone.
inline std::size_t CountChanged(const std::vector<Uint32>& frame, int frameWidth,
                                const SDL_Rect& area, const std::vector<Uint32>& areaPixels,
                                int step) {
    std::size_t changed = 0;
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x) {
            const auto inFrame =
                static_cast<std::size_t>(area.y + y) * static_cast<std::size_t>(frameWidth) +
                static_cast<std::size_t>(area.x + x);
            const auto inArea = static_cast<std::size_t>(y) * static_cast<std::size_t>(area.w) +
                                static_cast<std::size_t>(x);
            changed += Changed(frame[inFrame], areaPixels[inArea], step) ? 1 : 0;
        }
    return changed;
}

}  // namespace screenshots
