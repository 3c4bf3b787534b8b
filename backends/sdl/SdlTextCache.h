#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <compare>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "backends/sdl/FontBytes.h"
#include "backends/sdl/GlowMaterial.h"
#include "backends/sdl/RichTextLayout.h"

namespace backends {

// Label texts laid out and drawn once per look (text, font, size, box, colour, material) and
// kept as textures while they are asked for.
class SdlTextCache {
  public:
    // What decides a label's picture; equal requests share one texture.
    struct Request {
        std::string text;
        bool richText = true;
        std::string fontName;
        FontBytes fontBytes;  // null: the fallback face
        std::string materialName;
        const GlowMaterial* material = nullptr;  // the material behind materialName
        int pixelSize = 16;
        int maxPixelSize = 0;  // above 0: the largest size from which the text shrinks to fit
        int boxWidth = 0, boxHeight = 0;
        int column = 0, row = 0;
        float characterSpacing = 0;  // hundredths of the font size
        float unitsToPixels = 1;
        SDL_Color color{255, 255, 255, 255};  // alpha left out: it is applied when drawn
    };
    struct Rendered {
        SDL_Texture* texture = nullptr;  // nullptr: nothing to draw
        SDL_Rect place{};                // of the texture, in pixels from the box's top left
        SDL_Rect ink{};                  // of the glyphs, likewise
        bool fits = true;
        const std::vector<LaidLink>* links = nullptr;
    };
    explicit SdlTextCache(SDL_Renderer* renderer);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    Rendered Get(const Request& request);
    // Layouts done since construction; a label that did not change costs none.
    int layoutCount() const { return layouts_; }

  private:
    struct FontDeleter {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    struct Entry {
        std::unique_ptr<SDL_Texture, TextureDeleter> texture;
        SDL_Rect place{};
        SDL_Rect ink{};
        bool fits = true;
        std::vector<LaidLink> links;
    };
    using Key = std::tuple<std::string, bool, std::string, std::string, int, int, int, int, int,
                           int, float, float, Uint32>;
    // A font opened from its bytes; the bytes go after the font that reads them.
    struct OpenFont {
        FontBytes bytes;
        std::unique_ptr<TTF_Font, FontDeleter> font;
    };
    TTF_Font* Font(const Request& request, int pixelSize, bool bold, int outline);
    TextLayout LayOut(const Request& request, const engine::RichText& rich, int pixelSize);

    SDL_Renderer* renderer_;
    bool ttfReady_ = false;
    int layouts_ = 0;
    std::map<std::tuple<std::string, int, bool, int>, OpenFont> fonts_;
    std::map<Key, Entry> texts_;
};

}  // namespace backends
