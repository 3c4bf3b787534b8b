#include "ui/AnimateBackgroundObject.h"

#include "engine/GameObject.h"
#include "ui/LocalPosition.h"

namespace kelvan {

namespace {

// Beyond this x a growing decoration has come close enough and is removed.
constexpr float kGrowingLimitX = 700.0f;
// The layout width the drift was made for, and a margin past it.
constexpr float kReferenceWidth = 1024.0f;
constexpr float kMargin = 50.0f;
// Where a decoration that drifted off the right re-enters.
constexpr float kReentryX = -200.0f;

}  // namespace

void AnimateBackgroundObject::OnEnable() {
    rectTransform().localScale = {1, 1, 1};
    timer_.Reset();
    secSinceReversal_ = 0.0f;
}

void AnimateBackgroundObject::Update(float deltaTime) {
    secSinceReversal_ += deltaTime;
    for (int due = timer_.Advance(deltaTime, refreshTime); due > 0; --due)
        if (!Step()) return;
}

bool AnimateBackgroundObject::Step() {
    engine::GameObject& object = gameObject();
    const float xBefore = LocalPosition(object).x;
    rectTransform().anchoredPosition += engine::Vector2{deltaX, deltaY};
    if (xBefore > kGrowingLimitX && deltaScale != 1.0f) {
        object.SetActive(false);
        return false;
    }
    engine::Vector3& scale = rectTransform().localScale;
    scale = {scale.x * deltaScale, scale.y * deltaScale, scale.z * deltaScale};
    if (doReverseDirection && HasReached(secSinceReversal_, doReverseDirectionTime)) {
        deltaX = -deltaX;
        deltaY = -deltaY;
        secSinceReversal_ = 0.0f;
    }
    if (xBefore > object.RectSize().x + kReferenceWidth + kMargin) {
        const engine::Vector2 local = LocalPosition(object);
        SetLocalPosition(object, {kReentryX, local.y});
    }
    return true;
}

}  // namespace kelvan
