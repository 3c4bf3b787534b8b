#include "toywindow/Painter.h"

#include <algorithm>
#include <cmath>

namespace toywindow {

namespace {

// Blending an opaque colour costs the software renderer several times a plain fill.
void UseColour(SDL_Renderer* renderer, Rgba c) {
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

}  // namespace

void Painter::Clear(Rgba colour) {
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(renderer_);
}

void Painter::FillRect(Rect rect, Rgba colour) {
    UseColour(renderer_, colour);
    const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(renderer_, &r);
}

// Curved shapes go row by row as one batch of rectangles: the software renderer fills those
// far faster than triangles, and rows never overlap, so see-through colours blend evenly.
void Painter::FillCircle(Point centre, float radius, Rgba colour) {
    if (!(radius > 0.0f)) return;
    rows_.clear();
    const int top = static_cast<int>(std::floor(centre.y - radius));
    const int bottom = static_cast<int>(std::ceil(centre.y + radius));
    for (int y = top; y < bottom; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - centre.y;
        if (std::fabs(dy) >= radius) continue;
        const float half = std::sqrt(radius * radius - dy * dy);
        rows_.push_back({centre.x - half, static_cast<float>(y), 2 * half, 1});
    }
    FillRows(colour);
}

void Painter::FillRoundedRect(Rect rect, float radius, Rgba colour) {
    radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) / 2.0f);
    rows_.clear();
    const int bands = static_cast<int>(std::ceil(radius));
    for (int i = 0; i < bands; ++i) {
        const float dy = radius - (static_cast<float>(i) + 0.5f);
        const float inset = radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy));
        const float width = rect.w - 2 * inset;
        rows_.push_back({rect.x + inset, rect.y + static_cast<float>(i), width, 1});
        rows_.push_back({rect.x + inset, rect.y + rect.h - static_cast<float>(i + 1), width, 1});
    }
    const float middle = rect.h - 2 * static_cast<float>(bands);
    if (middle > 0) rows_.push_back({rect.x, rect.y + static_cast<float>(bands), rect.w, middle});
    FillRows(colour);
}

void Painter::FillPolygon(const std::vector<Point>& points, Rgba colour) {
    if (points.size() < 3) return;
    Point centre;
    for (Point p : points)
        centre.x += p.x, centre.y += p.y;
    centre.x /= static_cast<float>(points.size());
    centre.y /= static_cast<float>(points.size());
    vertices_.clear();
    UseColour(renderer_, colour);
    const SDL_Color c{colour.r, colour.g, colour.b, colour.a};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[(i + 1) % points.size()];
        vertices_.push_back({{centre.x, centre.y}, c, {0, 0}});
        vertices_.push_back({{a.x, a.y}, c, {0, 0}});
        vertices_.push_back({{b.x, b.y}, c, {0, 0}});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       nullptr, 0);
}

void Painter::ClipTo(std::optional<Rect> rect) {
    if (!rect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{static_cast<int>(std::floor(rect->x)), static_cast<int>(std::floor(rect->y)),
                     static_cast<int>(std::ceil(rect->w)), static_cast<int>(std::ceil(rect->h))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void Painter::FillRows(Rgba colour) {
    if (rows_.empty()) return;
    UseColour(renderer_, colour);
    SDL_RenderFillRectsF(renderer_, rows_.data(), static_cast<int>(rows_.size()));
}

}  // namespace toywindow
