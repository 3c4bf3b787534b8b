#pragma once

#include "engine/Math.h"

namespace engine {

// The layout of an object inside its parent's rectangle: anchors, pivot, anchored position,
// size delta, scale and rotation. Defaults are those of a new interface element: a 100×100
// box centred in its parent.
struct RectTransform {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector3 localScale{1.0f, 1.0f, 1.0f};
    Vector3 localEulerAngles{};  // degrees; z turns the object in the screen plane

    // The object's size inside a parent of the given size.
    Vector2 SizeIn(Vector2 parentSize) const {
        return (anchorMax - anchorMin) * parentSize + sizeDelta;
    }
    // Where the pivot sits in the parent's space, the parent's pivot being the origin.
    Vector2 LocalPositionIn(Vector2 parentSize, Vector2 parentPivot) const {
        const Vector2 parentMin = parentPivot * parentSize * -1.0f;
        const Vector2 anchorLo = parentMin + anchorMin * parentSize;
        const Vector2 anchorHi = parentMin + anchorMax * parentSize;
        return anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
    }
    // Stretch to fill the parent exactly.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

}  // namespace engine
