#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "toywindow/Shapes.h"

namespace toywindow {

// Fills the toy window's shapes: rectangles, circles, rounded rectangles and convex polygons.
class Painter {
  public:
    explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

    void Clear(Rgba colour);
    void FillRect(Rect rect, Rgba colour);
    void FillCircle(Point centre, float radius, Rgba colour);
    void FillRoundedRect(Rect rect, float radius, Rgba colour);
    // A convex polygon, its points in order.
    void FillPolygon(const std::vector<Point>& points, Rgba colour);
    // Keeps what is drawn next inside the rectangle, or anywhere again with none.
    void ClipTo(std::optional<Rect> rect);

  private:
    void FillRows(Rgba colour);

    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_FRect> rows_;
};

}  // namespace toywindow
