#include "backends/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/FontFiles.h"
#include "backends/sdl/RichTextPlain.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace backends {

namespace {

using engine::Vector2;

constexpr int kRadialSegments = 96;

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color Tint(const engine::Graphic& g) {
    return {Channel(g.color.r), Channel(g.color.g), Channel(g.color.b),
            Channel(g.EffectiveAlpha())};
}

Vector2 PivotOf(const engine::GameObject& object) {
    // A root canvas is centred on the screen.
    if (!object.parent() && object.GetComponent<engine::Canvas>()) return {0.5f, 0.5f};
    return object.rectTransform().pivot;
}

void AddQuad(std::vector<Vector2>& out, float x0, float y0, float x1, float y1) {
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

// The point where a ray from the centre at this angle (0 up, clockwise) leaves the rect.
Vector2 BorderPoint(float x0, float y0, float x1, float y1, float degrees, bool clockwise) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float dx = (clockwise ? 1.0f : -1.0f) * std::sin(r), dy = std::cos(r);
    const float hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return {x0 + hw + dx * t, y0 + hh + dy * t};
}

// An opaque fill is a plain store; blending it costs several times as much per pixel.
void SetFillColour(SDL_Renderer* renderer, SDL_Color color) {
    SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), textures_(renderer), texts_(renderer) {}

void SdlRenderer::Draw(engine::Engine& engine) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const auto screenHeight = static_cast<float>(engine.screen().height);
    engine.eventSystem().ForEachGraphicInDrawOrder([&](engine::Graphic& graphic) {
        if (graphic.EffectiveAlpha() <= 0.0f) return;
        if (auto* image = dynamic_cast<engine::Image*>(&graphic))
            DrawImage(*image, screenHeight);
        else if (auto* text = dynamic_cast<engine::Text*>(&graphic))
            DrawText(*text, screenHeight);
    });
}

void SdlRenderer::DrawImage(const engine::Image& image, float screenHeight) {
    const auto& object = image.gameObject();
    const Vector2 size = object.RectSize();
    const Vector2 pivot = PivotOf(object);
    const LocalRect rect{-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x,
                         (1 - pivot.y) * size.y};
    SDL_Texture* texture = nullptr;
    bool plate = false;
    if (!image.sprite.empty()) {
        texture = textures_.Sprite(object.engine().resources(), image.sprite);
        plate = texture == nullptr;
        if (plate) texture = textures_.RoundedPlate();
    }
    const float fill = image.type == engine::Image::Type::Filled ? image.fillAmount() : 1.0f;
    if (fill <= 0.0f) return;
    const auto toScreen = object.LocalToScreen();
    const bool upright = toScreen.b == 0 && toScreen.c == 0 && toScreen.a > 0 && toScreen.d > 0;
    if (plate && upright && fill >= 1.0f) {
        const Vector2 lo = toScreen.Apply({rect.x0, rect.y0});
        const Vector2 hi = toScreen.Apply({rect.x1, rect.y1});
        const int x0 = static_cast<int>(std::lround(lo.x)),
                  x1 = static_cast<int>(std::lround(hi.x));
        const int top = static_cast<int>(std::lround(screenHeight - hi.y));
        const int bottom = static_cast<int>(std::lround(screenHeight - lo.y));
        DrawPlate({x0, top, x1 - x0, bottom - top}, Tint(image));
    } else if (fill >= 1.0f) {
        DrawQuad(rect, rect, toScreen, screenHeight, texture, Tint(image));
    } else if (image.fillMethod == engine::Image::FillMethod::Horizontal) {
        DrawQuad({rect.x0, rect.y0, rect.x0 + (rect.x1 - rect.x0) * fill, rect.y1}, rect, toScreen,
                 screenHeight, texture, Tint(image));
    } else if (image.fillMethod == engine::Image::FillMethod::Vertical) {
        DrawQuad({rect.x0, rect.y0, rect.x1, rect.y0 + (rect.y1 - rect.y0) * fill}, rect, toScreen,
                 screenHeight, texture, Tint(image));
    } else {
        std::vector<Vector2> points;
        const Vector2 centre{(rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2};
        const int segments = std::max(1, static_cast<int>(std::ceil(kRadialSegments * fill)));
        for (int i = 0; i < segments; ++i) {
            const float a0 = 360.0f * fill * i / segments;
            const float a1 = 360.0f * fill * (i + 1) / segments;
            points.push_back(centre);
            points.push_back(
                BorderPoint(rect.x0, rect.y0, rect.x1, rect.y1, a0, image.fillClockwise));
            points.push_back(
                BorderPoint(rect.x0, rect.y0, rect.x1, rect.y1, a1, image.fillClockwise));
        }
        DrawTriangles(points, rect, toScreen, screenHeight, texture, Tint(image));
    }
}

void SdlRenderer::DrawText(const engine::Text& label, float screenHeight) {
    const auto& object = label.gameObject();
    const engine::Affine2D toScreen = object.LocalToScreen();
    const float scale = std::sqrt(toScreen.a * toScreen.a + toScreen.b * toScreen.b);
    if (scale <= 1e-4f) return;
    const Vector2 size = object.RectSize();
    const Vector2 pivot = PivotOf(object);
    const LocalRect box{-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x,
                        (1 - pivot.y) * size.y};
    const std::string text = label.richText ? RichTextPlain(label.text) : label.text;
    const int pixelSize = static_cast<int>(std::lround(label.fontSize * scale));
    const int wrap = std::max(0, static_cast<int>(std::lround(size.x * scale)));
    const int column = static_cast<int>(label.alignment) % 3;
    const int row = static_cast<int>(label.alignment) / 3;
    const auto rendered = texts_.Get(FontFileFor(label.font), pixelSize, text, wrap,
                                     static_cast<SdlTextCache::LineAlign>(column));
    if (!rendered.texture) return;
    const float w = rendered.width / scale, h = rendered.height / scale;
    const float x0 = column == 0 ? box.x0 : column == 1 ? (box.x0 + box.x1 - w) / 2 : box.x1 - w;
    const float y1 = row == 0 ? box.y1 : row == 1 ? (box.y0 + box.y1 + h) / 2 : box.y0 + h;
    const LocalRect placed{x0, y1 - h, x0 + w, y1};
    DrawQuad(placed, placed, toScreen, screenHeight, rendered.texture, Tint(label));
}

void SdlRenderer::DrawQuad(const LocalRect& quad, const LocalRect& rect,
                           const engine::Affine2D& toScreen, float screenHeight,
                           SDL_Texture* texture, SDL_Color color) {
    const bool upright = toScreen.b == 0 && toScreen.c == 0 && toScreen.a > 0 && toScreen.d > 0;
    const float rw = rect.x1 - rect.x0, rh = rect.y1 - rect.y0;
    if (!upright || rw <= 0 || rh <= 0) {
        std::vector<Vector2> points;
        AddQuad(points, quad.x0, quad.y0, quad.x1, quad.y1);
        DrawTriangles(points, rect, toScreen, screenHeight, texture, color);
        return;
    }
    // The software renderer copies and fills far faster than it draws triangles.
    const Vector2 lo = toScreen.Apply({quad.x0, quad.y0});
    const Vector2 hi = toScreen.Apply({quad.x1, quad.y1});
    const SDL_FRect target{lo.x, screenHeight - hi.y, hi.x - lo.x, hi.y - lo.y};
    if (!texture) {
        SetFillColour(renderer_, color);
        SDL_RenderFillRectF(renderer_, &target);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float u0 = (quad.x0 - rect.x0) / rw, u1 = (quad.x1 - rect.x0) / rw;
    const float vTop = 1 - (quad.y1 - rect.y0) / rh, vBottom = 1 - (quad.y0 - rect.y0) / rh;
    const SDL_Rect source{static_cast<int>(std::lround(u0 * tw)),
                          static_cast<int>(std::lround(vTop * th)),
                          std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                          std::max(1, static_cast<int>(std::lround((vBottom - vTop) * th)))};
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(renderer_, texture, &source, &target);
}

void SdlRenderer::DrawPlate(const SDL_Rect& target, SDL_Color color) {
    if (target.w <= 0 || target.h <= 0) return;
    SDL_Texture* texture = textures_.RoundedPlate();
    const int r = std::min({SdlTextures::kPlateRadius, target.w / 2, target.h / 2});
    const int far = SdlTextures::kPlateSize - SdlTextures::kPlateRadius;
    const int x = target.x, y = target.y, w = target.w, h = target.h;
    SetFillColour(renderer_, color);
    // Three bands that do not overlap, so a translucent plate blends evenly.
    const SDL_Rect bands[3]{
        {x, y + r, w, h - 2 * r}, {x + r, y, w - 2 * r, r}, {x + r, y + h - r, w - 2 * r, r}};
    for (const SDL_Rect& band : bands)
        if (band.w > 0 && band.h > 0) SDL_RenderFillRect(renderer_, &band);
    if (!texture || r <= 0) return;
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    const int k = SdlTextures::kPlateRadius;
    const SDL_Rect corners[4][2]{{{0, 0, k, k}, {x, y, r, r}},
                                 {{far, 0, k, k}, {x + w - r, y, r, r}},
                                 {{0, far, k, k}, {x, y + h - r, r, r}},
                                 {{far, far, k, k}, {x + w - r, y + h - r, r, r}}};
    for (const auto& [source, place] : corners)
        SDL_RenderCopy(renderer_, texture, &source, &place);
}

void SdlRenderer::DrawTriangles(const std::vector<Vector2>& points, const LocalRect& rect,
                                const engine::Affine2D& toScreen, float screenHeight,
                                SDL_Texture* texture, SDL_Color color) {
    const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    if (w <= 0 || h <= 0 || points.empty()) return;
    vertices_.clear();
    for (const Vector2& p : points) {
        const Vector2 s = toScreen.Apply(p);
        // Texture rows run top down; the engine's y runs up.
        vertices_.push_back(
            {{s.x, screenHeight - s.y}, color, {(p.x - rect.x0) / w, 1 - (p.y - rect.y0) / h}});
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       nullptr, 0);
}

}  // namespace backends
