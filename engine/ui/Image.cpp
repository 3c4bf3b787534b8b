#include "engine/ui/Image.h"

#include "engine/Engine.h"

namespace engine {

bool Image::SetNativeSize() {
    if (sprite.empty()) return false;
    auto size = engine().resources().SpriteSize(sprite);
    if (!size) return false;
    rectTransform().sizeDelta = *size;
    return true;
}

bool Image::IsRaycastLocationValid(Vector2 /*screenPoint*/) const {
    // Without pixel data (headless) a positive threshold cannot be checked; the sprite counts
    // as opaque, which errs on the side of taking the touch. The renderer backend refines it.
    return alphaHitTestMinimumThreshold <= 1.0f;
}

}  // namespace engine
