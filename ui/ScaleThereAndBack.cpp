#include "ui/ScaleThereAndBack.h"

#include "engine/RectTransform.h"
#include "ui/Timing.h"

namespace kelvan {

namespace {

engine::Vector3 Blend(engine::Vector3 a, engine::Vector3 b, float t) {
    return {engine::Lerp(a.x, b.x, t), engine::Lerp(a.y, b.y, t), engine::Lerp(a.z, b.z, t)};
}

}  // namespace

void ScaleThereAndBack::OnEnable() {
    originalScale_ = rectTransform().localScale;
    elapsed_ = 0.0f;
    phase_ = Phase::There;
}

void ScaleThereAndBack::Update(float deltaTime) {
    engine::Vector3& scale = rectTransform().localScale;
    const float factor = Factor();
    const engine::Vector3 far{originalScale_.x * factor, originalScale_.y * factor,
                              originalScale_.z * factor};
    const float half = Duration() / 2.0f;
    elapsed_ += deltaTime;
    switch (phase_) {
        case Phase::Idle:
            break;
        case Phase::There:
            if (HasReached(elapsed_, half)) {
                scale = far;
                phase_ = Phase::Back;
                elapsed_ = 0.0f;
            } else {
                scale = Blend(originalScale_, far, elapsed_ / half);
            }
            break;
        case Phase::Back:
            if (HasReached(elapsed_, half)) {
                // Exactly the scale it found, not the last blend, so repeats never creep.
                scale = originalScale_;
                phase_ = Phase::Idle;
            } else {
                scale = Blend(far, originalScale_, elapsed_ / half);
            }
            break;
    }
    if (phase_ == Phase::Idle) SetEnabled(false);
}

}  // namespace kelvan
