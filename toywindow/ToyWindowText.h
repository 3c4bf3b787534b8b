#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "toywindow/Shapes.h"

namespace toywindow {

// The toy window's labels in DejaVu Sans: each text rendered once in white, tinted when drawn,
// and kept while it is drawn every frame.
class ToyWindowText {
  public:
    enum class Weight { Regular, Bold };
    enum class Align { Left, Centre, Right };

    explicit ToyWindowText(SDL_Renderer* renderer);
    ~ToyWindowText();
    ToyWindowText(const ToyWindowText&) = delete;
    ToyWindowText& operator=(const ToyWindowText&) = delete;

    enum class Wrap { No, AtBoxWidth };

    // Draws the text vertically centred in the box and aligned in it; what does not fit the box
    // is cut off. Wrapped lines stay left-aligned.
    void Draw(const std::string& text, int pixelSize, Weight weight, Rgba colour, Rect box,
              Align align = Align::Left, Wrap wrap = Wrap::No);
    // Forgets the texts not drawn since the last call.
    void EndFrame();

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
        bool used = true;
    };
    // The text, its size and weight, and its wrap width (0: one line).
    using Key = std::tuple<std::string, int, Weight, int>;
    TTF_Font* Font(int pixelSize, Weight weight);
    Entry* Rendered(const Key& key);

    SDL_Renderer* renderer_;
    bool ready_ = false;
    std::map<std::pair<int, Weight>, std::unique_ptr<TTF_Font, FontDeleter>> fonts_;
    std::map<Key, Entry> texts_;
};

}  // namespace toywindow
