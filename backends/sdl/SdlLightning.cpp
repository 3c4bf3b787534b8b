#include "backends/sdl/SdlLightning.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/LightningPath.h"

namespace backends {

namespace {

using engine::Vector2;

// The glow is drawn as strokes from the widest to the narrowest, each this share of the glow
// width, so that it is densest near the core.
constexpr float kGlowWidths[] = {1.0f, 0.6f, 0.3f};

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color Mix(engine::Color colour, engine::Color tint, float alpha) {
    return {Channel(colour.r * tint.r), Channel(colour.g * tint.g), Channel(colour.b * tint.b),
            Channel(colour.a * alpha)};
}

// One quad per segment, lengthened by half the width at both ends so bends have no gaps.
void AddStroke(std::vector<SDL_Vertex>& out, const std::vector<Vector2>& line, float width,
               SDL_Color colour) {
    const float half = width / 2;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Vector2 a = line[i - 1], b = line[i];
        const Vector2 d = b - a;
        const float length = d.Length();
        if (length <= 0) continue;
        const Vector2 along = d * (half / length);
        const Vector2 across{-along.y, along.x};
        const Vector2 p0 = a - along + across, p1 = a - along - across;
        const Vector2 p2 = b + along - across, p3 = b + along + across;
        for (const Vector2& p : {p0, p1, p2, p0, p2, p3})
            out.push_back({{p.x, p.y}, colour, {0, 0}});
    }
}

}  // namespace

void DrawLightning(SDL_Renderer* renderer, const engine::LightningPath& path, float screenHeight) {
    const std::vector<Vector2>& bolt = path.bolt();
    if (!path.IsFlashing() || bolt.size() < 2) return;
    const engine::Affine2D toScreen = path.gameObject().LocalToScreen();
    // Widths are in canvas units; the transform's mean axis scale turns them into pixels.
    const float scale =
        (std::hypot(toScreen.a, toScreen.b) + std::hypot(toScreen.c, toScreen.d)) / 2;
    std::vector<Vector2> line;
    line.reserve(bolt.size());
    for (const Vector2& p : bolt) {
        const Vector2 s = toScreen.Apply(p);
        line.push_back({s.x, screenHeight - s.y});
    }
    const float alpha = path.EffectiveAlpha();
    std::vector<SDL_Vertex> vertices;
    for (float share : kGlowWidths)
        AddStroke(vertices, line, std::max(1.0f, path.glowWidth * share * scale),
                  Mix(path.glowColor, path.color, alpha));
    AddStroke(vertices, line, std::max(1.0f, path.boltWidth * scale),
              Mix(path.boltColor, path.color, alpha));
    if (vertices.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
}

}  // namespace backends
