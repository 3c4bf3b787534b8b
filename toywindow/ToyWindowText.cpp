#include "toywindow/ToyWindowText.h"

#include <algorithm>

#include "engine/Log.h"

namespace toywindow {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr SDL_Color kWhite{255, 255, 255, 255};

}  // namespace

ToyWindowText::ToyWindowText(SDL_Renderer* renderer) : renderer_(renderer) {
    ready_ = TTF_Init() == 0;
    if (!ready_) engine::Debug::LogError(std::string("Toy window: no text: ") + TTF_GetError());
}

ToyWindowText::~ToyWindowText() {
    texts_.clear();
    fonts_.clear();
    if (ready_) TTF_Quit();
}

TTF_Font* ToyWindowText::Font(int pixelSize, Weight weight) {
    const auto key = std::make_pair(pixelSize, weight);
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        const char* file = weight == Weight::Bold ? kBoldFont : kRegularFont;
        TTF_Font* font = TTF_OpenFont(file, pixelSize);
        // Kept even when missing, so a missing font is reported once, not every frame.
        if (!font)
            engine::Debug::LogError(std::string("Toy window: cannot open ") + file + ": " +
                                    TTF_GetError());
        found = fonts_.emplace(key, std::unique_ptr<TTF_Font, FontDeleter>(font)).first;
    }
    return found->second.get();
}

ToyWindowText::Entry* ToyWindowText::Rendered(const Key& key) {
    if (auto found = texts_.find(key); found != texts_.end()) {
        found->second.used = true;
        return found->second.texture ? &found->second : nullptr;
    }
    const auto& [text, pixelSize, weight, wrapWidth] = key;
    Entry entry;
    if (TTF_Font* font = Font(pixelSize, weight)) {
        const auto freeSurface = [](SDL_Surface* s) { SDL_FreeSurface(s); };
        std::unique_ptr<SDL_Surface, decltype(freeSurface)> surface(
            wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), kWhite, wrapWidth)
                          : TTF_RenderUTF8_Blended(font, text.c_str(), kWhite),
            freeSurface);
        if (surface) {
            entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
            entry.width = surface->w;
            entry.height = surface->h;
        }
    }
    auto& stored = texts_.emplace(key, std::move(entry)).first->second;
    return stored.texture ? &stored : nullptr;
}

void ToyWindowText::Draw(const std::string& text, int pixelSize, Weight weight, Rgba colour,
                         Rect box, Align align, Wrap wrap) {
    if (!ready_ || text.empty() || !(box.w >= 1.0f) || !(box.h >= 1.0f)) return;
    const int wrapWidth = wrap == Wrap::AtBoxWidth ? static_cast<int>(box.w) : 0;
    Entry* entry = Rendered(Key{text, pixelSize, weight, wrapWidth});
    if (!entry) return;
    const int shown = std::min(entry->width, static_cast<int>(box.w));
    const int high = std::min(entry->height, static_cast<int>(box.h));
    float x = box.x;
    if (align == Align::Centre) x = box.x + (box.w - static_cast<float>(shown)) / 2.0f;
    if (align == Align::Right) x = box.x + box.w - static_cast<float>(shown);
    const float y = box.y + (box.h - static_cast<float>(high)) / 2.0f;
    const SDL_Rect source{0, 0, shown, high};
    const SDL_FRect target{x, y, static_cast<float>(shown), static_cast<float>(high)};
    SDL_SetTextureColorMod(entry->texture.get(), colour.r, colour.g, colour.b);
    SDL_SetTextureAlphaMod(entry->texture.get(), colour.a);
    SDL_RenderCopyF(renderer_, entry->texture.get(), &source, &target);
}

void ToyWindowText::EndFrame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.used) {
            it = texts_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace toywindow
