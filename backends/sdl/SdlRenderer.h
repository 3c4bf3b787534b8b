#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/FontFiles.h"
#include "backends/sdl/SdlTextCache.h"
#include "backends/sdl/SdlTextures.h"
#include "engine/Math.h"

namespace engine {
class Engine;
class GameObject;
class Graphic;
class Image;
class Text;
}  // namespace engine

namespace backends {

// A label as last drawn: where its rectangle and its glyphs are on screen (pixels, origin
// top left), and whether its text fitted the rectangle without being cut.
struct DrawnText {
    std::string path;
    SDL_Rect box{};
    SDL_Rect ink{};
    bool fits = true;
};

// Draws the engine's images and labels in draw order into an SDL renderer, once a frame.
class SdlRenderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer);

    // Clears to black and draws every visible graphic, clipped to the viewports of the scroll
    // areas they are in; the caller presents.
    void Draw(engine::Engine& engine);

    // For a window at rest: frames equal to the last drawn are skipped (see drewLastFrame).
    void SetSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    // Whether the last Draw drew (false: skipped, the picture is still the one before).
    bool drewLastFrame() const { return drewLastFrame_; }
    // The next Draw draws whatever happened: the window's picture was lost (exposed, resized).
    void Invalidate() { invalid_ = true; }
    // The labels of the last drawn frame, in draw order.
    const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }
    // Where the pictures made at run time come from (an image's texture id, e.g. a video's):
    // the texture to draw, or nullptr while there is none. Unset, such images draw as their
    // plain colour.
    using ExternalTextures = std::function<SDL_Texture*(std::uint64_t id)>;
    void SetExternalTextures(ExternalTextures textures) { externalTextures_ = std::move(textures); }
    // Text layouts done so far; an unchanged label is laid out once.
    int textLayoutCount() const { return texts_.layoutCount(); }

  private:
    struct LocalRect {
        float x0, y0, x1, y1;
    };
    enum class Kind { Image, Text, Other };
    struct Command {
        engine::Graphic* graphic;
        Kind kind;
        engine::Affine2D toScreen;
        LocalRect rect;
        SDL_Color tint;
        SDL_Rect clip;
        bool clipped;
    };
    // Reads the frame's visible graphics into commands_ and returns the frame's signature;
    // animated is set when a graphic is drawn by code that keeps no signature.
    std::uint64_t Collect(engine::Engine& engine, bool& animated);
    void DrawImage(const engine::Image& image, const Command& command, float screenHeight);
    void DrawText(engine::Text& text, const Command& command, float screenHeight);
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
    ExternalTextures externalTextures_;
    SdlTextCache texts_;
    FontFiles fonts_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<Command> commands_;
    std::vector<DrawnText> drawnTexts_;
    bool skipUnchanged_ = false;
    bool drewLastFrame_ = false;
    bool invalid_ = true;
    int skippedFrames_ = 0;
    std::uint64_t lastSignature_ = 0;
};

}  // namespace backends
