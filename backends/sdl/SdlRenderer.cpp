/*
 * Draws the engine's graphics through SDL while avoiding work that would repeat the last picture.
 * Draw first calls Collect, which lists the visible graphics as commands_ and hashes what decides
 * their look; if the hash is the same as before, the frame can be skipped. Otherwise FirstShown
 * finds the lowest graphic still worth drawing, BuildLayer may keep the steady leading ones in
 * layer_, and DrawCommands draws the rest in order. An index means the same graphic in commands_
 * and in the prefix hashes, so the later steps depend on Collect having run for this frame.
 */
#include "backends/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "backends/sdl/FontFiles.h"
#include "backends/sdl/SdlLightning.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/LightningPath.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace backends {

namespace {

using engine::Vector2;

// Triangles in a full radial turn; a partial fill takes its share, 48 for a half.
constexpr int kRadialSegments = 96;

Vector2 PivotOf(const engine::GameObject& object) {
    // A root canvas is centred on the screen.
    if (!object.parent() && object.GetComponent<engine::Canvas>()) return {0.5f, 0.5f};
    return object.rectTransform().pivot;
}

// Two triangles that share the diagonal from (x0, y0) to (x1, y1), as six points because the
// triangles are drawn without an index list.
void AddQuad(std::vector<Vector2>& out, float x0, float y0, float x1, float y1) {
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

// The point where a ray from the centre at this angle (0 up, clockwise) leaves the rect.
Vector2 BorderPoint(float x0, float y0, float x1, float y1, float degrees, bool clockwise) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float dx = (clockwise ? 1.0f : -1.0f) * std::sin(r), dy = std::cos(r);
    const float hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
    // tx and ty are the distances at which the ray meets a vertical and a horizontal side, and the
    // nearer one is where it leaves. In a rect 200 by 100 at 45 degrees they are about 141 and 71,
    // so it leaves through the top, 50 right of and 50 above the centre. The huge value stands for
    // a ray parallel to the sides and avoids dividing by nearly zero.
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

// Frames skipped at rest before one is drawn anyway (five seconds at 60 a second), in case
// the window lost its picture without telling.
constexpr int kMaxSkippedFrames = 300;

// FNV-1a over the values that decide a frame's picture.
class Signature {
  public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash_ = (hash_ ^ bytes[i]) * 0x100000001B3ull;
    }
    template <typename T>
    void Add(const T& value) {
        // The bytes are hashed as they lie in memory, which would be meaningless for a type that
        // keeps its contents elsewhere, such as a vector.
        static_assert(std::is_trivially_copyable_v<T>);
        Add(&value, sizeof value);
    }
    // The length goes in first so that neighbouring texts can't run together: "ab" then "c" hashes
    // other bytes than "a" then "bc".
    void Add(const std::string& text) {
        Add(text.size());
        Add(text.data(), text.size());
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// The screen box (pixels, origin top left) around a local rectangle.
SDL_Rect ScreenBox(const engine::Affine2D& toScreen, float x0, float y0, float x1, float y1,
                   float screenHeight) {
    // Starts inside out, so the first corner sets all four limits. All corners are needed because
    // a rotated rectangle may have its extremes at any of them.
    float lx = 1e30f, ly = 1e30f, hx = -1e30f, hy = -1e30f;
    for (const Vector2 p : {Vector2{x0, y0}, Vector2{x1, y0}, Vector2{x0, y1}, Vector2{x1, y1}}) {
        const Vector2 s = toScreen.Apply(p);
        lx = std::min(lx, s.x), hx = std::max(hx, s.x);
        ly = std::min(ly, screenHeight - s.y), hy = std::max(hy, screenHeight - s.y);
    }
    const int left = static_cast<int>(std::lround(lx)), top = static_cast<int>(std::lround(ly));
    // The size comes from the rounded edges and not from a rounded width, so rectangles that share
    // an edge meet without a gap. Edges at 10.4 and 20.6 give left 10 and width 11.
    return {left, top, static_cast<int>(std::lround(hx)) - left,
            static_cast<int>(std::lround(hy)) - top};
}

// The pivot is the origin of local coordinates: a width of 200 with a pivot of 0.25 runs from -50
// to 150.
SDL_Rect ObjectBox(const engine::GameObject& object, float screenHeight) {
    const Vector2 size = object.RectSize();
    const Vector2 pivot = PivotOf(object);
    return ScreenBox(object.LocalToScreen(), -pivot.x * size.x, -pivot.y * size.y,
                     (1 - pivot.x) * size.x, (1 - pivot.y) * size.y, screenHeight);
}

// The screen area the object may draw in: the viewports of the scroll areas it lies in.
bool ClipOf(const engine::GameObject& object, float screenHeight, SDL_Rect& clip) {
    bool clipped = false;
    // The walk starts at the parent, so a scroll area's own graphic isn't cut by its own viewport.
    // Nested areas narrow the clip step by step.
    for (const engine::GameObject* up = object.parent(); up; up = up->parent()) {
        if (!up->GetComponent<engine::ScrollRect>()) continue;
        const SDL_Rect viewport = ObjectBox(*up, screenHeight);
        if (clipped) {
            SDL_Rect both{};
            // Viewports that don't meet leave an empty clip, with which Collect then drops the
            // graphic.
            if (!SDL_IntersectRect(&clip, &viewport, &both)) both = {viewport.x, viewport.y, 0, 0};
            clip = both;
        } else {
            clip = viewport;
        }
        clipped = true;
    }
    return clipped;
}

Uint8 ColourByte(float v) {
    // Without the clamp, a product above 1 would not fit the byte. 0.5 becomes 128.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), textures_(renderer), texts_(renderer), layer_(renderer) {}

// Runs for each frame, skipped or not. It only ever sets animated to true, so the caller has to
// start it at false.
std::uint64_t SdlRenderer::Collect(engine::Engine& engine, bool& animated) {
    commands_.clear();
    prefixes_.clear();
    ++collected_;
    Signature signature;
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    // The sizes are hashed before the graphics, so a resize changes every prefix and no part of
    // the old picture counts as unchanged.
    signature.Add(outputW);
    signature.Add(outputH);
    signature.Add(engine.screen().width);
    signature.Add(engine.screen().height);
    const auto screenHeight = static_cast<float>(engine.screen().height);
    const SDL_Rect screen{0, 0, engine.screen().width, engine.screen().height};
    engine.eventSystem().ForEachGraphicInDrawOrder([&](engine::Graphic& graphic) {
        const float alpha = graphic.EffectiveAlpha();
        // What is left out here or by the area checks below isn't hashed either, so changes to
        // graphics that can't be seen don't cause a redraw.
        if (alpha <= 0.0f) return;
        const auto& object = graphic.gameObject();
        Command c{&graphic, Kind::Other, object.LocalToScreen(), {}, {}, {}, false, 0};
        const Vector2 size = object.RectSize();
        const Vector2 pivot = PivotOf(object);
        c.rect = {-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x,
                  (1 - pivot.y) * size.y};
        // A control's state (disabled, pressed) tints the picture it shows.
        const engine::Color tint = engine::ControlTint(graphic);
        // The alpha comes from EffectiveAlpha and the control's tint; graphic.color.a isn't read
        // here.
        c.tint = {ColourByte(graphic.color.r * tint.r), ColourByte(graphic.color.g * tint.g),
                  ColourByte(graphic.color.b * tint.b), ColourByte(alpha * tint.a)};
        c.clipped = ClipOf(object, screenHeight, c.clip);
        SDL_Rect area = c.clipped ? c.clip : screen;
        // The area is the part of the clip that is on the screen; if there is none, nothing of the
        // graphic can show.
        if (c.clipped && !SDL_IntersectRect(&c.clip, &screen, &area)) return;
        SDL_Rect box =
            ScreenBox(c.toScreen, c.rect.x0, c.rect.y0, c.rect.x1, c.rect.y1, screenHeight);
        bool blended = c.tint.a != 255;
        bool moving = false;
        if (auto* image = dynamic_cast<engine::Image*>(&graphic)) {
            c.kind = Kind::Image;
            if (!SDL_HasIntersection(&box, &area)) return;
            if (image->texture != 0) {
                // A run-time picture (a video) changes without any field of the image changing.
                if (externalTextures_ && externalVersions_)
                    signature.Add(externalVersions_(image->texture));
                else
                    moving = true;
                blended = true;
            } else if (!image->sprite.empty()) {
                // Whether a graphic blends matters only for its cost below; DrawImage makes its
                // own choice of blend mode.
                blended = blended || !textures_.IsOpaque(image->sprite);
            }
            // A field that DrawImage comes to depend on has to be hashed here too, or a change to
            // it alone would leave the old frame standing.
            signature.Add(image->sprite);
            signature.Add(image->type);
            signature.Add(image->fillMethod);
            signature.Add(image->fillClockwise);
            signature.Add(image->fillAmount());
        } else if (auto* text = dynamic_cast<engine::Text*>(&graphic)) {
            c.kind = Kind::Text;
            // A text may overflow its box, by half of it at most in practice.
            box = {box.x - box.w / 2, box.y - box.h / 2, box.w * 2, box.h * 2};
            // The widened box is what gets tested: 100 by 40 at (50, 50) counts as 200 by 80 at
            // (0, 30).
            if (!SDL_HasIntersection(&box, &area)) return;
            blended = true;
            // These are the label's own inputs to the text request in DrawText; a new one there
            // needs its hash here.
            signature.Add(text->text);
            signature.Add(text->font);
            signature.Add(text->fontMaterial);
            signature.Add(text->fontSize);
            signature.Add(text->fontSizeMax);
            signature.Add(text->enableAutoSizing);
            signature.Add(text->characterSpacing);
            signature.Add(text->alignment);
            signature.Add(text->richText);
        } else if (auto* bolt = dynamic_cast<engine::LightningPath*>(&graphic)) {
            blended = true;
            // DrawLightning shows nothing between flashes, so the start and the end of a flash
            // must each change the hash. The bolt isn't tested against the area, as the text and
            // images are.
            signature.Add(bolt->IsFlashing());
            for (const Vector2& p : bolt->bolt())
                signature.Add(p);
            signature.Add(bolt->boltColor);
            signature.Add(bolt->glowColor);
            signature.Add(bolt->boltWidth);
            signature.Add(bolt->glowWidth);
        } else {
            // Drawn by code that keeps no signature of its own: assume it moves.
            moving = true;
        }
        // The counter differs with each Collect, so this graphic's prefix and those after it don't
        // match the last frame's. That ends the steady part before it, while animated keeps the
        // frame from being skipped.
        if (moving) {
            animated = true;
            signature.Add(collected_);
        }
        // Hashes the address, which tells one graphic from another that looks the same.
        signature.Add(&graphic);
        signature.Add(c.kind);
        signature.Add(c.toScreen);
        signature.Add(c.rect);
        signature.Add(c.tint);
        signature.Add(c.clipped);
        if (c.clipped) signature.Add(c.clip);
        // The cost is the number of pixels on show, doubled when they blend: a visible part of 100
        // by 50 costs 5000 opaque and 10000 blended. BuildLayer adds these up.
        SDL_Rect seen{};
        if (SDL_IntersectRect(&box, &area, &seen))
            c.cost = static_cast<long>(seen.w) * seen.h * (blended ? 2 : 1);
        commands_.push_back(c);
        // Each prefix covers all that was hashed up to and including this graphic, so equal
        // prefixes at one index mean that everything up to there looks the same. Both lists must
        // grow together.
        prefixes_.push_back(signature.value());
    });
    return signature.value();
}

// Searches from the top down for an opaque image that fills the screen, since nothing below it can
// be seen. If there is none, drawing starts at 0 with covered false, and Draw has to clear the
// screen unless it uses the layer.
std::size_t SdlRenderer::FirstShown(const SDL_Rect& screen, bool& covered) {
    covered = false;
    const auto screenHeight = static_cast<float>(screen.h);
    for (std::size_t i = commands_.size(); i-- > 0;) {
        const Command& c = commands_[i];
        const auto* image =
            c.kind == Kind::Image ? static_cast<const engine::Image*>(c.graphic) : nullptr;
        // Each of these could let something below show through: translucency, a clip, or a partial
        // fill.
        if (!image || c.tint.a != 255 || c.clipped || image->type == engine::Image::Type::Filled)
            continue;
        // A sprite that can't be loaded is drawn as a rounded plate, whose corners leave the
        // picture below visible, so it doesn't count as covering.
        if (!image->sprite.empty() &&
            (!textures_.Sprite(image->gameObject().engine().resources(), image->sprite) ||
             !textures_.IsOpaque(image->sprite)))
            continue;
        // The screen box of a rotated image is larger than the image itself and would claim
        // corners it doesn't fill.
        const bool upright = c.toScreen.b == 0 && c.toScreen.c == 0;
        SDL_Rect box =
            ScreenBox(c.toScreen, c.rect.x0, c.rect.y0, c.rect.x1, c.rect.y1, screenHeight);
        SDL_Rect onScreen{};
        // Cutting the box to the screen first lets an image that reaches beyond the edges count
        // too.
        if (upright && SDL_IntersectRect(&box, &screen, &onScreen) &&
            SDL_RectEquals(&onScreen, &screen)) {
            covered = true;
            return i;
        }
    }
    return 0;
}

void SdlRenderer::Draw(engine::Engine& engine) {
    bool animated = false;
    const std::uint64_t signature = Collect(engine, animated);
    // A skipped frame leaves the picture on the window as it is. Moving content, an invalidated
    // picture, a changed hash or too many skips in a row each force a drawing.
    if (skipUnchanged_ && !animated && !invalid_ && signature == lastSignature_ &&
        skippedFrames_ < kMaxSkippedFrames) {
        ++skippedFrames_;
        drewLastFrame_ = false;
        return;
    }
    lastSignature_ = signature;
    invalid_ = false;
    skippedFrames_ = 0;
    drewLastFrame_ = true;
    ++framesDrawn_;
    graphicsDrawn_ = 0;
    drawnTexts_.clear();
    const auto screenHeight = static_cast<float>(engine.screen().height);
    // The leading graphics that look as they did in the last drawn frame; those that did so in
    // the frame before as well are likely to stay, and are worth keeping in the layer.
    std::size_t unchanged = 0;
    // Prefixes are cumulative, so the first difference ends the unchanged part: if only the
    // graphic at index 5 changed, the count is 5.
    while (unchanged < prefixes_.size() && unchanged < lastPrefixes_.size() &&
           prefixes_[unchanged] == lastPrefixes_[unchanged])
        ++unchanged;
    // With 12 unchanged now and 8 in the frame before, 8 are steady.
    const std::size_t steady = std::min(unchanged, lastUnchanged_);
    lastUnchanged_ = unchanged;
    // Stores this frame's hashes for the next comparison and hands the old buffer back to Collect.
    // It has to come before BuildLayer, which reads lastPrefixes_ as the current frame's.
    std::swap(lastPrefixes_, prefixes_);
    const std::vector<std::uint64_t>& prefixes = lastPrefixes_;

    bool covered = false;
    const std::size_t first =
        FirstShown({0, 0, engine.screen().width, engine.screen().height}, covered);
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    // A new layer is tried only if it would hold more leading graphics than the present one can
    // supply, and something beyond those hidden below first.
    if (steady > layer_.ValidFor(prefixes, outputW, outputH) && steady > first)
        BuildLayer(first, steady, screenHeight);
    // Asked again because BuildLayer may have replaced the layer, dropped it or left it alone.
    const std::size_t layered = layer_.ValidFor(prefixes, outputW, outputH);
    std::size_t from = first;
    if (layered > first) {
        layer_.Copy();
        // The texts in the layer aren't drawn again this frame, so their records are taken from
        // when it was built.
        drawnTexts_ = layer_.texts;
        from = layered;
    } else if (!covered) {
        // Needed only when neither a layer nor a covering image overwrites the last picture.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    DrawCommands(from, commands_.size(), screenHeight);
}

void SdlRenderer::BuildLayer(std::size_t first, std::size_t end, float screenHeight) {
    // Copying the layer costs about as much as drawing one opaque picture over the whole
    // screen; it pays when what it holds costs half as much again.
    long cost = 0;
    for (std::size_t i = first; i < end; ++i)
        cost += commands_[i].cost;
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    // For an output of 1000 by 1000, the layer is built from a cost of 1500000 up. Returning here
    // leaves an earlier layer in place.
    if (2 * cost < 3L * outputW * outputH) return;
    // The last prefix hash stands for everything the layer will hold. The index is valid because
    // Draw calls this only with end greater than first.
    if (!layer_.BeginBuild(end, lastPrefixes_[end - 1], outputW, outputH)) {
        layer_.Drop();
        return;
    }
    // Drawing into the layer isn't counted as drawing the frame, so the count is put back
    // afterwards. The text records move to the layer, from which Draw takes them when it copies
    // it.
    const std::size_t drawn = graphicsDrawn_;
    DrawCommands(first, end, screenHeight);
    layer_.EndBuild();
    layer_.texts = std::move(drawnTexts_);
    drawnTexts_.clear();
    graphicsDrawn_ = drawn;
}

// The clip is lifted only on passing from a clipped graphic to an unclipped one, and once more at
// the end, so that it doesn't cut whatever the renderer draws next.
void SdlRenderer::DrawCommands(std::size_t from, std::size_t to, float screenHeight) {
    bool clipOn = false;
    for (std::size_t i = from; i < to; ++i) {
        const Command& c = commands_[i];
        if (c.clipped) {
            SDL_RenderSetClipRect(renderer_, &c.clip);
            clipOn = true;
        } else if (clipOn) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipOn = false;
        }
        ++graphicsDrawn_;
        if (c.kind == Kind::Image)
            DrawImage(static_cast<const engine::Image&>(*c.graphic), c, screenHeight);
        else if (c.kind == Kind::Text)
            DrawText(static_cast<engine::Text&>(*c.graphic), c, screenHeight);
        else if (auto* bolt = dynamic_cast<engine::LightningPath*>(c.graphic))
            DrawLightning(renderer_, *bolt, screenHeight);
    }
    if (clipOn) SDL_RenderSetClipRect(renderer_, nullptr);
}

// Chooses a texture first (a run-time picture, a sprite, the plate in place of a sprite that won't
// load, or none for plain colour), then the shape that the fill calls for.
void SdlRenderer::DrawImage(const engine::Image& image, const Command& command,
                            float screenHeight) {
    const auto& object = image.gameObject();
    const LocalRect& rect = command.rect;
    const float fill = image.type == engine::Image::Type::Filled ? image.fillAmount() : 1.0f;
    if (fill <= 0.0f) return;
    const auto& toScreen = command.toScreen;
    const SDL_Color tint = command.tint;
    // Neither rotated nor mirrored: only then does the image map onto a plain screen rectangle.
    const bool upright = toScreen.b == 0 && toScreen.c == 0 && toScreen.a > 0 && toScreen.d > 0;
    SDL_Texture* texture = nullptr;
    bool plate = false;
    if (image.texture != 0 && externalTextures_) {
        // A picture made at run time shows once it has one, nothing before. Without a source
        // of such pictures (recorded videos) the image shows as its plain colour.
        texture = externalTextures_(image.texture);
        if (!texture) return;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else if (!image.sprite.empty()) {
        const auto& resources = object.engine().resources();
        if (upright) {
            // Uses the same rounding as DrawQuad, so for a full image the size asked for is the
            // size drawn.
            const SDL_Rect box =
                ScreenBox(toScreen, rect.x0, rect.y0, rect.x1, rect.y1, screenHeight);
            texture = textures_.SpriteAt(resources, image.sprite, box.w, box.h);
        } else {
            texture = textures_.Sprite(resources, image.sprite);
        }
        plate = texture == nullptr;
        if (plate) {
            texture = textures_.RoundedPlate();
        } else {
            // Blending an opaque picture only costs time.
            const bool opaque = textures_.IsOpaque(image.sprite) && tint.a == 255;
            SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
    }
    // Only a full, upright plate keeps its corners in shape; otherwise the plate's texture is
    // stretched like a sprite.
    if (plate && upright && fill >= 1.0f) {
        const Vector2 lo = toScreen.Apply({rect.x0, rect.y0});
        const Vector2 hi = toScreen.Apply({rect.x1, rect.y1});
        const int x0 = static_cast<int>(std::lround(lo.x)),
                  x1 = static_cast<int>(std::lround(hi.x));
        // The screen's y runs down, so the higher local corner gives the top edge.
        const int top = static_cast<int>(std::lround(screenHeight - hi.y));
        const int bottom = static_cast<int>(std::lround(screenHeight - lo.y));
        DrawPlate({x0, top, x1 - x0, bottom - top}, tint);
    } else if (fill >= 1.0f) {
        DrawQuad(rect, rect, toScreen, screenHeight, texture, tint);
    } else if (image.fillMethod == engine::Image::FillMethod::Horizontal) {
        // Only the quad is cut, while rect stays whole, so the picture is cropped and not
        // squeezed. It fills from the left: 0.25 of a width of 200 shows the first 50. The
        // vertical case fills from the bottom in the same way.
        DrawQuad({rect.x0, rect.y0, rect.x0 + (rect.x1 - rect.x0) * fill, rect.y1}, rect, toScreen,
                 screenHeight, texture, tint);
    } else if (image.fillMethod == engine::Image::FillMethod::Vertical) {
        DrawQuad({rect.x0, rect.y0, rect.x1, rect.y0 + (rect.y1 - rect.y0) * fill}, rect, toScreen,
                 screenHeight, texture, tint);
    } else {
        // Other fill methods are drawn as a fan around the centre, starting at the top. A fill of
        // 0.5 gives 48 triangles over 180 degrees, 3.75 degrees each.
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
        DrawTriangles(points, rect, toScreen, screenHeight, texture, tint);
    }
}

// Gets the rendered text from texts_ and draws it, and also writes the label's linkBoxes and
// preferredHeight, so these are as fresh as the label's last drawing. A record for drawnTexts_
// notes where the text landed and whether it fitted.
void SdlRenderer::DrawText(engine::Text& label, const Command& command, float screenHeight) {
    const auto& object = label.gameObject();
    const engine::Affine2D& toScreen = command.toScreen;
    const LocalRect& box = command.rect;
    label.linkBoxes.clear();
    DrawnText drawn;
    drawn.path = object.Path();
    drawn.box = ScreenBox(toScreen, box.x0, box.y0, box.x1, box.y1, screenHeight);
    drawn.clipped = command.clipped;
    drawn.clip = command.clip;
    // The length of the transformed x axis, which stays right under rotation. The later divisions
    // by it rely on the check that follows.
    const float scale = std::sqrt(toScreen.a * toScreen.a + toScreen.b * toScreen.b);
    if (scale <= 1e-4f) return;
    const auto& resources = object.engine().resources();
    const std::string& fontName = !label.font.empty()
                                      ? label.font
                                      : std::string(label.richText ? FontFiles::kDefaultRichFont
                                                                   : FontFiles::kDefaultPlainFont);
    SdlTextCache::Request request;
    request.text = label.text;
    request.richText = label.richText;
    request.fontName = fontName;
    request.fontBytes = fonts_.BytesFor(resources, fontName);
    request.materialName = label.fontMaterial;
    request.material = fonts_.MaterialFor(resources, label.fontMaterial);
    // A font size of 24 at a scale of 1.5 is asked for at 36 pixels, so the text is rendered at
    // its drawn size instead of being stretched.
    request.pixelSize = static_cast<int>(std::lround(label.fontSize * scale));
    request.maxPixelSize =
        label.enableAutoSizing ? static_cast<int>(std::lround(label.fontSizeMax * scale)) : 0;
    request.boxWidth = std::max(0, static_cast<int>(std::lround((box.x1 - box.x0) * scale)));
    request.boxHeight = std::max(0, static_cast<int>(std::lround((box.y1 - box.y0) * scale)));
    // The alignment value is three times the row plus the column: 5 gives column 2 and row 1.
    request.column = static_cast<int>(label.alignment) % 3;
    request.row = static_cast<int>(label.alignment) / 3;
    request.characterSpacing = label.characterSpacing;
    request.unitsToPixels = scale;
    request.color = command.tint;
    // The text is requested opaque and its alpha applied when the texture is drawn, so the request
    // stays the same while a label fades.
    request.color.a = 255;
    const auto rendered = texts_.Get(request);
    // Pixels from the box's top left to the label's local units.
    const auto local = [&](int px, int py) {
        return Vector2{box.x0 + static_cast<float>(px) / scale,
                       box.y1 - static_cast<float>(py) / scale};
    };
    const auto localRect = [&](const SDL_Rect& r) {
        // Pixel y runs down and local y up, so the bottom right corner supplies the lower y.
        const Vector2 topLeft = local(r.x, r.y), bottomRight = local(r.x + r.w, r.y + r.h);
        return LocalRect{topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
    };
    // Back in local units: 90 pixels at a scale of 1.5 make 60.
    label.preferredHeight = static_cast<float>(rendered.place.h) / scale;
    if (rendered.links) {
        for (const LaidLink& link : *rendered.links) {
            const LocalRect r = localRect(link.box);
            const SDL_Rect s = ScreenBox(toScreen, r.x0, r.y0, r.x1, r.y1, screenHeight);
            // The boxes are stored with the origin at the lower left: on a screen 800 high, a link
            // with its top at 100 and a height of 30 gets y 670.
            label.linkBoxes.push_back(
                {link.link, engine::Rect{static_cast<float>(s.x), screenHeight - (s.y + s.h),
                                         static_cast<float>(s.w), static_cast<float>(s.h)}});
        }
    }
    // With ink to measure, the text fits only if the renderer of the text says so and its marks
    // also stay within the label's box on the screen.
    if (rendered.ink.w > 0 && rendered.ink.h > 0) {
        const LocalRect r = localRect(rendered.ink);
        drawn.ink = ScreenBox(toScreen, r.x0, r.y0, r.x1, r.y1, screenHeight);
        SDL_Rect inside{};
        SDL_IntersectRect(&drawn.ink, &drawn.box, &inside);
        // A pixel of rounding either way is not a cut.
        drawn.fits = rendered.fits && inside.w >= drawn.ink.w - 1 && inside.h >= drawn.ink.h - 1;
    } else {
        drawn.fits = rendered.fits;
    }
    if (rendered.texture) {
        // The colour is already in the texture, so it is drawn in white with only the alpha.
        // Passing the same rect twice shows the whole texture.
        const LocalRect placed = localRect(rendered.place);
        DrawQuad(placed, placed, toScreen, screenHeight, rendered.texture,
                 {255, 255, 255, command.tint.a});
    }
    drawnTexts_.push_back(std::move(drawn));
}

// quad is the part to draw and rect the area the whole picture spans; their relation picks the
// part of the texture. Upright quads are copied or filled, others go through DrawTriangles.
void SdlRenderer::DrawQuad(const LocalRect& quad, const LocalRect& rect,
                           const engine::Affine2D& toScreen, float screenHeight,
                           SDL_Texture* texture, SDL_Color color) {
    const bool upright = toScreen.b == 0 && toScreen.c == 0 && toScreen.a > 0 && toScreen.d > 0;
    const float rw = rect.x1 - rect.x0, rh = rect.y1 - rect.y0;
    // An empty rect goes this way too: DrawTriangles draws nothing for it, and the divisions below
    // never see a zero.
    if (!upright || rw <= 0 || rh <= 0) {
        std::vector<Vector2> points;
        AddQuad(points, quad.x0, quad.y0, quad.x1, quad.y1);
        DrawTriangles(points, rect, toScreen, screenHeight, texture, color);
        return;
    }
    // The software renderer copies and fills far faster than it draws triangles.
    // Whole pixels, so a picture made at its drawn size is copied without scaling.
    const SDL_Rect target = ScreenBox(toScreen, quad.x0, quad.y0, quad.x1, quad.y1, screenHeight);
    if (target.w <= 0 || target.h <= 0) return;
    if (!texture) {
        SetFillColour(renderer_, color);
        SDL_RenderFillRect(renderer_, &target);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // A quad covering the first 50 of 200 units takes the first 100 columns of a texture 400 wide.
    const float u0 = (quad.x0 - rect.x0) / rw, u1 = (quad.x1 - rect.x0) / rw;
    // Texture rows start at the top, so the lowest quarter of the rect maps to 0.75 through 1.
    const float vTop = 1 - (quad.y1 - rect.y0) / rh, vBottom = 1 - (quad.y0 - rect.y0) / rh;
    const SDL_Rect source{static_cast<int>(std::lround(u0 * tw)),
                          static_cast<int>(std::lround(vTop * th)),
                          std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                          std::max(1, static_cast<int>(std::lround((vBottom - vTop) * th)))};
    // SDL keeps these on the texture, which other graphics may share, so they are set before each
    // copy.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopy(renderer_, texture, &source, &target);
}

// Draws the plate from plain fills and four corner pictures, so that its corners stay round at any
// size where stretching one picture would distort them.
void SdlRenderer::DrawPlate(const SDL_Rect& target, SDL_Color color) {
    if (target.w <= 0 || target.h <= 0) return;
    SDL_Texture* texture = textures_.RoundedPlate();
    // Corners may not overlap on a small plate: one of 60 by 10 gets a radius of at most 5.
    const int r = std::min({SdlTextures::kPlateRadius, target.w / 2, target.h / 2});
    const int far = SdlTextures::kPlateSize - SdlTextures::kPlateRadius;
    const int x = target.x, y = target.y, w = target.w, h = target.h;
    SetFillColour(renderer_, color);
    // Three bands that do not overlap, so a translucent plate blends evenly.
    const SDL_Rect bands[3]{
        {x, y + r, w, h - 2 * r}, {x + r, y, w - 2 * r, r}, {x + r, y + h - r, w - 2 * r, r}};
    for (const SDL_Rect& band : bands)
        if (band.w > 0 && band.h > 0) SDL_RenderFillRect(renderer_, &band);
    // With no radius left, the middle band has already covered the whole target.
    if (!texture || r <= 0) return;
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    const int k = SdlTextures::kPlateRadius;
    // Pairs of a patch in the plate's texture and its place: top left, top right, bottom left,
    // bottom right. The patches keep the full radius and are shrunk to r when the plate is small.
    const SDL_Rect corners[4][2]{{{0, 0, k, k}, {x, y, r, r}},
                                 {{far, 0, k, k}, {x + w - r, y, r, r}},
                                 {{0, far, k, k}, {x, y + h - r, r, r}},
                                 {{far, far, k, k}, {x + w - r, y + h - r, r, r}}};
    for (const auto& [source, place] : corners)
        SDL_RenderCopy(renderer_, texture, &source, &place);
}

// Takes local points, three to a triangle. Texture coordinates come from each point's place in
// rect, so a partial shape shows just its part of the picture.
void SdlRenderer::DrawTriangles(const std::vector<Vector2>& points, const LocalRect& rect,
                                const engine::Affine2D& toScreen, float screenHeight,
                                SDL_Texture* texture, SDL_Color color) {
    const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    if (w <= 0 || h <= 0 || points.empty()) return;
    // The member buffer keeps its capacity between calls, which saves an allocation for each
    // shape.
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
