#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace backends {

// Label texts rendered once in white (tinted when drawn) and kept while they are asked for.
class SdlTextCache {
  public:
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    explicit SdlTextCache(SDL_Renderer* renderer);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    enum class LineAlign { Left, Center, Right };
    // The text in the font file at a pixel size, wrapped at wrapWidth pixels (0: no wrap),
    // its lines aligned within the block.
    Rendered Get(const std::string& fontFile, int pixelSize, const std::string& text, int wrapWidth,
                 LineAlign align = LineAlign::Left);

  private:
    struct FontDeleter {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    struct Entry {
        std::unique_ptr<SDL_Texture, TextureDeleter> texture;
        int width = 0;
        int height = 0;
    };
    using Key = std::tuple<std::string, int, std::string, int, LineAlign>;
    TTF_Font* Font(const std::string& file, int pixelSize);

    SDL_Renderer* renderer_;
    bool ttfReady_ = false;
    std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontDeleter>> fonts_;
    std::map<Key, Entry> texts_;
};

}  // namespace backends
