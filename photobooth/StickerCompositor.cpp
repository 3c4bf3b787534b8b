/*
 * Burns placed stickers into a photo's pixels. Compose walks the photo object's children in
 * sibling order, fetches a sticker's decoded picture through Sprite and hands it to Draw, which
 * maps the sticker's rectangle to pixels and blends it in. Later siblings are drawn over earlier
 * ones, and the sprite cache lasts as long as the compositor.
 */
#include "photobooth/StickerCompositor.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "photobooth/StickerPositioning.h"
#include "platform/PngCodec.h"

namespace kelvan {

namespace {

constexpr std::size_t kMaxSpritePixels = 4096 * 4096;

}  // namespace

platform::Picture StickerCompositor::Compose(platform::Picture photo,
                                             const engine::GameObject& photoObject) {
    if (!photo.IsValid()) return photo;
    for (std::size_t i = 0; i < photoObject.childCount(); ++i) {
        const engine::GameObject* child = photoObject.GetChild(i);
        const auto* sticker = child ? child->GetComponent<StickerPositioning>() : nullptr;
        const auto* image = child ? child->GetComponent<engine::Image>() : nullptr;
        // activeInHierarchy is false under a hidden parent too, so the photo object has to be
        // active when Compose runs, or no sticker is drawn.
        if (!sticker || sticker->stickerType != StickerType::Sticker || !image ||
            !child->activeInHierarchy() || child->IsBeingDestroyed())
            continue;
        if (const platform::Picture* sprite = Sprite(image->sprite))
            Draw(photo, photoObject, *child, *sprite);
    }
    return photo;
}

// Remembers a failure as an empty optional, so a missing sprite isn't loaded again for the next
// sticker. The pointer stays good through later calls, as std::map doesn't move its entries on
// insertion.
const platform::Picture* StickerCompositor::Sprite(const std::string& name) {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        std::optional<platform::Picture> decoded;
        if (const auto bytes = engine_.resources().LoadBytes(name, platform::AssetKind::Sprite))
            decoded = codec_.Decode(*bytes, kMaxSpritePixels);
        it = sprites_.emplace(name, std::move(decoded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// On a 1920 x 1080 picture shown at 1280 x 720 with centred pivots, a 200-unit sticker in the
// middle covers columns 810 to 1110 and rows 390 to 690. Two opposite corners are mapped, as
// dragging moves and scales stickers without turning them.
void StickerCompositor::Draw(platform::Picture& photo, const engine::GameObject& photoObject,
                             const engine::GameObject& sticker, const platform::Picture& sprite) {
    // The sticker's corners in the photo's local units, then in the photo's pixels.
    const engine::Affine2D toPhoto =
        photoObject.LocalToScreen().Inverse() * sticker.LocalToScreen();
    const engine::Vector2 size = sticker.RectSize();
    const engine::Vector2 pivot = sticker.rectTransform().pivot;
    const engine::Vector2 low = toPhoto.Apply({-pivot.x * size.x, -pivot.y * size.y});
    const engine::Vector2 high = toPhoto.Apply({(1 - pivot.x) * size.x, (1 - pivot.y) * size.y});
    const engine::Vector2 photoSize = photoObject.RectSize();
    const engine::Vector2 photoPivot = photoObject.rectTransform().pivot;
    if (photoSize.x <= 0 || photoSize.y <= 0) return;
    auto toPixelX = [&](float x) { return (x / photoSize.x + photoPivot.x) * photo.width; };
    // Local y grows upwards, picture rows downwards.
    auto toPixelY = [&](float y) { return (1 - (y / photoSize.y + photoPivot.y)) * photo.height; };
    const float x0 = std::min(toPixelX(low.x), toPixelX(high.x));
    const float x1 = std::max(toPixelX(low.x), toPixelX(high.x));
    const float y0 = std::min(toPixelY(low.y), toPixelY(high.y));
    const float y1 = std::max(toPixelY(low.y), toPixelY(high.y));
    if (x1 - x0 < 1 || y1 - y0 < 1) return;

    // Crops to the picture; a sticker wholly outside leaves an empty range.
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int right = std::min(photo.width, static_cast<int>(std::ceil(x1)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int bottom = std::min(photo.height, static_cast<int>(std::ceil(y1)));
    for (int y = top; y < bottom; ++y) {
        // Samples at the pixel's centre, which can fall just past the sticker's edge after
        // rounding outwards: with y0 = 10, y1 = 20.2 and 100 sprite rows, y = 20 gives 102,
        // clamped to 99.
        const int sy = std::clamp(static_cast<int>((y + 0.5f - y0) / (y1 - y0) * sprite.height), 0,
                                  sprite.height - 1);
        for (int x = left; x < right; ++x) {
            const int sx = std::clamp(static_cast<int>((x + 0.5f - x0) / (x1 - x0) * sprite.width),
                                      0, sprite.width - 1);
            const std::uint8_t* s =
                &sprite.rgba[(static_cast<std::size_t>(sy) * sprite.width + sx) * 4];
            std::uint8_t* d = &photo.rgba[(static_cast<std::size_t>(y) * photo.width + x) * 4];
            const int alpha = s[3];
            // Adding 127 rounds to the nearest value: 200 at alpha 128 over 100 gives 38427 / 255
            // = 150. Alpha 0 keeps the photo's colour and 255 takes the sprite's exactly.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<std::uint8_t>((s[c] * alpha + d[c] * (255 - alpha) + 127) / 255);
            d[3] = 255;
        }
    }
}

}  // namespace kelvan
