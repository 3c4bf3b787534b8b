#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A sprite drawn in the object's rectangle, tinted, optionally filled only in part.
class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;  // resource name; empty draws a plain rectangle of the colour
    // A picture made at run time (a video's frames), drawn instead of the sprite; 0: none. The
    // renderer backend knows what the id stands for.
    std::uint64_t texture = 0;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Hits where the sprite's alpha is below this are ignored (0: the whole rectangle hits).
    float alphaHitTestMinimumThreshold = 0.0f;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }
    // Sizes the rectangle to the sprite's pixel size; false (size kept) without a sprite file.
    bool SetNativeSize();

    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
