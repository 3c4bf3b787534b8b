#include "backends/sdl/SdlTextCache.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/FontFiles.h"
#include "backends/sdl/SdlBytes.h"
#include "backends/sdl/TextComposer.h"
#include "engine/Log.h"

namespace backends {

namespace {

// Texts that change every frame (a clock) would otherwise pile up.
constexpr std::size_t kMaxTexts = 512;
constexpr int kMaxPixelSize = 512;
// Auto-sizing shrinks no further than this share of the largest size.
constexpr float kSmallestAutoSize = 0.25f;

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

TTF_Font* SdlTextCache::Font(const Request& request, int pixelSize, bool bold, int outline) {
    const std::string fallback(FontFiles::kFallbackFile);
    const bool own = request.fontBytes != nullptr;
    const auto key = std::make_tuple(own ? request.fontName : fallback, pixelSize, bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.font.get();
    OpenFont open;
    if (own) {
        open.bytes = request.fontBytes;
        if (SDL_RWops* source = RWFromBytes(*open.bytes))
            open.font.reset(TTF_OpenFontRW(source, 1, pixelSize));
        if (!open.font)
            engine::Debug::LogWarning("Renderer: cannot open the font " + request.fontName);
    }
    if (!open.font) {
        open.bytes.reset();
        open.font.reset(TTF_OpenFont(fallback.c_str(), pixelSize));
        if (!open.font && !own)
            engine::Debug::LogWarning("Renderer: cannot open the font " + fallback);
    }
    if (open.font) {
        if (bold) TTF_SetFontStyle(open.font.get(), TTF_STYLE_BOLD);
        if (outline > 0) TTF_SetFontOutline(open.font.get(), outline);
    }
    return fonts_.emplace(key, std::move(open)).first->second.font.get();
}

TextLayout SdlTextCache::LayOut(const Request& request, const engine::RichText& rich,
                                int pixelSize) {
    ++layouts_;
    TextLayoutOptions options;
    options.pixelSize = pixelSize;
    options.boxWidth = request.boxWidth;
    options.boxHeight = request.boxHeight;
    options.column = request.column;
    options.row = request.row;
    options.spacing = request.characterSpacing * static_cast<float>(pixelSize) / 100.0f;
    options.unitsToPixels = request.unitsToPixels;
    options.boldAll = request.material && request.material->bold;
    options.color = request.color;
    options.color.a = 255;
    return LayOutRichText(rich, options,
                          [&](int px, bool bold) { return Font(request, px, bold, 0); });
}

SdlTextCache::Rendered SdlTextCache::Get(const Request& request) {
    const int size = request.maxPixelSize > 0 ? request.maxPixelSize : request.pixelSize;
    if (!ttfReady_ || request.text.empty() || size < 1 || size > kMaxPixelSize) return {};
    const Uint32 rgb = static_cast<Uint32>(request.color.r) << 16 |
                       static_cast<Uint32>(request.color.g) << 8 | request.color.b;
    Key key{request.text,
            request.richText,
            request.fontName,
            request.materialName,
            request.pixelSize,
            request.maxPixelSize,
            request.boxWidth,
            request.boxHeight,
            request.column,
            request.row,
            request.characterSpacing,
            request.unitsToPixels,
            rgb};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        if (texts_.size() >= kMaxTexts) texts_.clear();
        engine::RichText rich;
        if (request.richText)
            rich = engine::ParseRichText(request.text);
        else
            rich.runs.push_back({request.text});
        TextLayout layout = LayOut(request, rich, size);
        if (request.maxPixelSize > 0 && !layout.fits) {
            // The largest size that fits, by halving the range between the smallest and this.
            int lo = std::max(1, static_cast<int>(std::lround(size * kSmallestAutoSize)));
            int hi = size - 1;
            TextLayout best = LayOut(request, rich, lo);
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                TextLayout trial = LayOut(request, rich, mid);
                if (trial.fits) {
                    lo = mid;
                    best = std::move(trial);
                } else {
                    hi = mid - 1;
                }
            }
            layout = std::move(best);
        }
        Entry entry;
        auto composed = ComposeText(layout, request.material, [&](int px, bool bold, int outline) {
            return Font(request, px, bold, outline);
        });
        if (composed.surface) {
            entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, composed.surface.get()));
            entry.place = {composed.x, composed.y, composed.surface->w, composed.surface->h};
            if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        }
        entry.ink = composed.ink;
        entry.fits = layout.fits;
        entry.links = std::move(layout.links);
        it = texts_.emplace(std::move(key), std::move(entry)).first;
    }
    const Entry& e = it->second;
    return {e.texture.get(), e.place, e.ink, e.fits, &e.links};
}

}  // namespace backends
