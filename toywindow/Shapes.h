#pragma once

#include <cstdint>

namespace toywindow {

// A point in the toy window, in pixels from its top left corner (y down).
struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// An upright rectangle in window pixels.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool Contains(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Point Centre() const { return {x + w / 2.0f, y + h / 2.0f}; }
};

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    friend constexpr bool operator==(Rgba, Rgba) = default;
};

}  // namespace toywindow
