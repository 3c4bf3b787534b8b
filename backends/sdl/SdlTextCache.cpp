#include "backends/sdl/SdlTextCache.h"

#include "engine/Log.h"

namespace backends {

namespace {

// Texts that change every frame (a clock) would otherwise pile up.
constexpr std::size_t kMaxTexts = 512;
constexpr int kMaxPixelSize = 512;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) engine::Debug::LogError(std::string("Renderer: no fonts: ") + TTF_GetError());
}

SdlTextCache::~SdlTextCache() {
    texts_.clear();
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

TTF_Font* SdlTextCache::Font(const std::string& file, int pixelSize) {
    const auto key = std::make_pair(file, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    std::unique_ptr<TTF_Font, FontDeleter> font(TTF_OpenFont(file.c_str(), pixelSize));
    if (!font) engine::Debug::LogWarning("Renderer: cannot open the font " + file);
    return fonts_.emplace(key, std::move(font)).first->second.get();
}

SdlTextCache::Rendered SdlTextCache::Get(const std::string& fontFile, int pixelSize,
                                         const std::string& text, int wrapWidth, LineAlign align) {
    if (!ttfReady_ || text.empty() || pixelSize < 1 || pixelSize > kMaxPixelSize) return {};
    Key key{fontFile, pixelSize, text, wrapWidth, align};
    if (auto it = texts_.find(key); it != texts_.end())
        return {it->second.texture.get(), it->second.width, it->second.height};
    TTF_Font* font = Font(fontFile, pixelSize);
    if (!font) return {};
    if (texts_.size() >= kMaxTexts) texts_.clear();
    TTF_SetFontWrappedAlign(font, align == LineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                       static_cast<Uint32>(wrapWidth))
                      : TTF_RenderUTF8_Blended(font, text.c_str(), white));
    Entry entry;
    if (surface) {
        entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        entry.width = surface->w;
        entry.height = surface->h;
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    }
    auto& stored = texts_.emplace(std::move(key), std::move(entry)).first->second;
    return {stored.texture.get(), stored.width, stored.height};
}

}  // namespace backends
