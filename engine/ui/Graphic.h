#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Base of everything drawn on a canvas (images, labels): a tint colour and whether the
// pointer can hit it.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Whether a hit at this screen point inside the rectangle counts (an image may ignore
    // its transparent parts).
    virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/) const { return true; }
    // The alpha it is drawn with: its own times that of every canvas group above it.
    float EffectiveAlpha() const;
};

}  // namespace engine
