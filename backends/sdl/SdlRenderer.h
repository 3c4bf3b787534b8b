#pragma once

#include <SDL.h>

#include <vector>

#include "backends/sdl/SdlTextCache.h"
#include "backends/sdl/SdlTextures.h"
#include "engine/Math.h"

namespace engine {
class Engine;
class Image;
class Text;
}  // namespace engine

namespace backends {

// Draws the engine's images and labels in draw order into an SDL renderer, once a frame.
class SdlRenderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer);

    // Clears to black and draws every visible graphic; the caller presents.
    void Draw(engine::Engine& engine);

  private:
    struct LocalRect {
        float x0, y0, x1, y1;
    };
    void DrawImage(const engine::Image& image, float screenHeight);
    void DrawText(const engine::Text& text, float screenHeight);
    // A local rectangle, with the texture part under it; a plain copy when it stays upright.
    void DrawQuad(const LocalRect& quad, const LocalRect& rect, const engine::Affine2D& toScreen,
                  float screenHeight, SDL_Texture* texture, SDL_Color color);
    // The stand-in for a missing sprite: corners of a fixed radius, the rest filled.
    void DrawPlate(const SDL_Rect& target, SDL_Color color);
    // Triangles given in the object's local units, with texture coordinates from the rect.
    void DrawTriangles(const std::vector<engine::Vector2>& points, const LocalRect& rect,
                       const engine::Affine2D& toScreen, float screenHeight, SDL_Texture* texture,
                       SDL_Color color);

    SDL_Renderer* renderer_;
    SdlTextures textures_;
    SdlTextCache texts_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace backends
