#include "ui/RepositionWhenOffScreen.h"

#include <cmath>

#include "engine/RectTransform.h"

namespace kelvan {

namespace {

// How close counts as there; a mover's steps rarely land on the exact value.
constexpr float kReach = 5.0f;

}  // namespace

void RepositionWhenOffScreen::Update(float) {
    float& x = rectTransform().anchoredPosition.x;
    if (std::fabs(x - offScreenX) <= kReach) x = repositionedX;
}

}  // namespace kelvan
