#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backends/sdl/CachedLayer.h"
#include "backends/sdl/DrawnText.h"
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

// Draws the engine's images and labels in draw order into an SDL renderer, once a frame. What
// stayed the same at the bottom of the picture is kept in a cached layer, so a frame that only
// changes above it (a popup, a small animation) costs one copy and the changed part.
class SdlRenderer {
  public:
    explicit SdlRenderer(SDL_Renderer* renderer);

    // Clears to black and draws every visible graphic, clipped to the viewports of the scroll
    // areas they are in; the caller presents.
    void Draw(engine::Engine& engine);
    // Frames drawn so far (skipped ones not counted).
    int framesDrawn() const { return framesDrawn_; }
    // Graphics drawn one by one in the last drawn frame; those that came with the cached layer
    // are not counted.
    std::size_t graphicsDrawnLastFrame() const { return graphicsDrawn_; }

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
    // With versions, a number for each id that changes whenever its picture does (a video's
    // frame), such an image is drawn again only when its picture changed; without, every frame.
    using ExternalTextures = std::function<SDL_Texture*(std::uint64_t id)>;
    using ExternalVersions = std::function<std::int64_t(std::uint64_t id)>;
    void SetExternalTextures(ExternalTextures textures, ExternalVersions versions = {}) {
        externalTextures_ = std::move(textures);
        externalVersions_ = std::move(versions);
    }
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
        // Roughly what drawing it costs: screen pixels, blended ones twice.
        long cost;
    };
    // Reads the frame's visible graphics into commands_, and into prefixes_ the signature of
    // the picture up to each of them; returns the whole frame's signature. animated is set when
    // a graphic is drawn by code that keeps no signature (its prefix changes every frame).
    std::uint64_t Collect(engine::Engine& engine, bool& animated);
    // The index of the last graphic that covers the whole screen opaquely, so that nothing
    // before it shows; 0 when none does, covered then false.
    std::size_t FirstShown(const SDL_Rect& screen, bool& covered);
    // Draws the commands from first to before end into the cached layer, when keeping them
    // there pays.
    void BuildLayer(std::size_t first, std::size_t end, float screenHeight);
    void DrawCommands(std::size_t from, std::size_t to, float screenHeight);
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
    ExternalVersions externalVersions_;
    SdlTextCache texts_;
    FontFiles fonts_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<Command> commands_;
    std::vector<std::uint64_t> prefixes_;
    std::vector<std::uint64_t> lastPrefixes_;
    // How many leading graphics the last drawn frame had unchanged from the one before.
    std::size_t lastUnchanged_ = 0;
    CachedLayer layer_;
    std::vector<DrawnText> drawnTexts_;
    bool skipUnchanged_ = false;
    bool drewLastFrame_ = false;
    bool invalid_ = true;
    int skippedFrames_ = 0;
    std::uint64_t lastSignature_ = 0;
    std::uint64_t collected_ = 0;
    int framesDrawn_ = 0;
    std::size_t graphicsDrawn_ = 0;
};

}  // namespace backends
