#include "backends/sdl/TextComposer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/sdl/Utf8.h"

namespace backends {

namespace {

// Larger pictures are a broken layout, not text worth drawing.
constexpr int kMaxSide = 8192;

using Surface = std::unique_ptr<SDL_Surface, ComposedText::SurfaceDeleter>;

int OutlinePixels(float hundredths, int pixelSize) {
    return std::max(1, static_cast<int>(std::lround(hundredths * pixelSize / 100.0f)));
}

// Straight-alpha "over" of one pixel, with the source's alpha scaled.
void Over(Uint32& dst, Uint32 src, unsigned scale) {
    const unsigned sa = ((src >> 24) * scale + 127) / 255;
    if (sa == 0) return;
    const unsigned da = dst >> 24;
    const unsigned keep = da * (255 - sa) / 255;
    const unsigned oa = sa + keep;
    const auto mix = [&](int shift) {
        const unsigned s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return ((s * sa + d * keep) / oa) << shift;
    };
    dst = oa << 24 | mix(16) | mix(8) | mix(0);
}

// Draws an ARGB8888 surface over the canvas at (x, y), its alpha scaled by alpha/255.
void BlendOver(SDL_Surface& canvas, const SDL_Surface& src, int x, int y, Uint8 alpha) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(canvas.w, x + src.w), y1 = std::min(canvas.h, y + src.h);
    for (int py = y0; py < y1; ++py) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas.pixels) + py * canvas.pitch);
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src.pixels) +
                                                           (py - y) * src.pitch);
        for (int px = x0; px < x1; ++px)
            Over(row[px], from[px - x], alpha);
    }
}

Surface Render(TTF_Font* font, const std::string& text, SDL_Color color) {
    if (!font || text.empty()) return nullptr;
    Surface s(TTF_RenderUTF8_Blended(font, text.c_str(), color));
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    return Surface(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// How far SDL_ttf moves a text down in its picture: it grows the picture upwards by as much as
// the tallest glyph (an accented capital) reaches above the face's ascent, and the baseline
// goes down with it. Drawing the picture this much higher keeps every word on one baseline.
int RiseAboveAscent(TTF_Font* font, const std::string& text) {
    if (!font) return 0;
    int top = 0;
    utf8::ForEachCharacter(text, [&](char32_t c, std::string_view) {
        int maxy = 0;
        if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), nullptr, nullptr, nullptr, &maxy,
                               nullptr) == 0)
            top = std::max(top, maxy);
    });
    return std::max(0, top - TTF_FontAscent(font));
}

// Where a piece's picture goes and how tall it is, once the rise above the ascent is known.
struct Placed {
    int rise = 0;
    int height = 0;
};

Placed PlaceOf(TTF_Font* font, const LaidPiece& piece) {
    Placed placed{RiseAboveAscent(font, piece.text), piece.h};
    int w = 0, h = 0;
    if (font && !piece.text.empty() && TTF_SizeUTF8(font, piece.text.c_str(), &w, &h) == 0)
        placed.height = std::max(piece.h, h - placed.rise);
    return placed;
}

// A smooth dot: coverage falls off over the last pixel of the radius.
void DrawDot(SDL_Surface& canvas, float cx, float cy, float r, SDL_Color color) {
    const int x0 = std::max(0, static_cast<int>(cx - r - 1)),
              x1 = std::min(canvas.w, static_cast<int>(cx + r + 2));
    const int y0 = std::max(0, static_cast<int>(cy - r - 1)),
              y1 = std::min(canvas.h, static_cast<int>(cy + r + 2));
    const Uint32 rgb =
        static_cast<Uint32>(color.r) << 16 | static_cast<Uint32>(color.g) << 8 | color.b;
    for (int y = y0; y < y1; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas.pixels) + y * canvas.pitch);
        for (int x = x0; x < x1; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            if (cover <= 0) continue;
            const auto a = static_cast<Uint32>(std::lround(cover * color.a));
            Over(row[x], a << 24 | rgb, 255);
        }
    }
}

struct Bounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;
    void Add(int ax0, int ay0, int ax1, int ay1) {
        if (empty) {
            *this = {ax0, ay0, ax1, ay1, false};
            return;
        }
        x0 = std::min(x0, ax0), y0 = std::min(y0, ay0), x1 = std::max(x1, ax1),
        y1 = std::max(y1, ay1);
    }
};

SDL_Rect InkOf(const SDL_Surface& s) {
    int x0 = s.w, y0 = s.h, x1 = -1, y1 = -1;
    for (int y = 0; y < s.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        for (int x = 0; x < s.w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

ComposedText ComposeText(const TextLayout& layout, const GlowMaterial* material,
                         const OutlinedFontFor& fontFor) {
    ComposedText out;
    Bounds bounds;
    int margin = 0;
    std::vector<Placed> placed(layout.pieces.size());
    for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
        const LaidPiece& piece = layout.pieces[i];
        if (piece.w <= 0 && !piece.bullet) continue;
        if (!piece.bullet) placed[i] = PlaceOf(fontFor(piece.pixelSize, piece.bold, 0), piece);
        const int top = piece.y - placed[i].rise;
        bounds.Add(piece.x, top, piece.x + std::max(piece.w, 1),
                   top + std::max(piece.h, placed[i].rise + placed[i].height));
        if (material)
            for (const auto& pass : material->passes)
                margin = std::max(margin, OutlinePixels(pass.outline, piece.pixelSize));
    }
    if (bounds.empty) return out;
    // Glyphs may reach a little past their advance box (italic overhang, bold).
    margin += 2;
    const int w = bounds.x1 - bounds.x0 + 2 * margin, h = bounds.y1 - bounds.y0 + 2 * margin;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return out;
    out.x = bounds.x0 - margin;
    out.y = bounds.y0 - margin;
    Surface glyphs(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!glyphs) return out;
    SDL_FillRect(glyphs.get(), nullptr, 0);
    for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
        const LaidPiece& piece = layout.pieces[i];
        const int x = piece.x - out.x, y = piece.y - out.y;
        if (piece.bullet) {
            const float r = piece.h * 0.25f;
            DrawDot(*glyphs, x + piece.w * 0.35f, y + piece.h * 0.6f, r, piece.color);
            continue;
        }
        const SDL_Color opaque{piece.color.r, piece.color.g, piece.color.b, 255};
        if (auto s = Render(fontFor(piece.pixelSize, piece.bold, 0), piece.text, opaque))
            BlendOver(*glyphs, *s, x, y - placed[i].rise, piece.color.a);
    }
    out.ink = InkOf(*glyphs);
    out.ink.x += out.x;
    out.ink.y += out.y;
    if (!material || material->passes.empty()) {
        out.surface = std::move(glyphs);
        return out;
    }
    Surface canvas(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!canvas) return out;
    SDL_FillRect(canvas.get(), nullptr, 0);
    for (const auto& pass : material->passes) {
        for (const LaidPiece& piece : layout.pieces) {
            if (piece.bullet) continue;
            const int outline = OutlinePixels(pass.outline, piece.pixelSize);
            TTF_Font* font = fontFor(piece.pixelSize, piece.bold, outline);
            auto s = Render(font, piece.text, material->glow);
            if (s)
                BlendOver(*canvas, *s, piece.x - out.x - outline,
                          piece.y - out.y - outline - RiseAboveAscent(font, piece.text),
                          static_cast<Uint8>(pass.alpha * piece.color.a / 255));
        }
    }
    BlendOver(*canvas, *glyphs, 0, 0, 255);
    out.surface = std::move(canvas);
    return out;
}

}  // namespace backends
