#include "ui/MoveObjectAndRepeat.h"

#include <algorithm>

#include "engine/RectTransform.h"
#include "ui/Timing.h"

namespace kelvan {

namespace {

engine::Vector2 Blend(engine::Vector2 a, engine::Vector2 b, float t) {
    return {engine::Lerp(a.x, b.x, t), engine::Lerp(a.y, b.y, t)};
}

}  // namespace

void MoveObjectAndRepeat::OnEnable() {
    stage_ = 0;
    elapsed_ = 0.0f;
    rectTransform().anchoredPosition = start;
}

void MoveObjectAndRepeat::Update(float deltaTime) {
    engine::Vector2& position = rectTransform().anchoredPosition;
    const float third = duration / 3.0f;
    if (!(third > 0.0f)) {
        // Nothing to travel over: it stays at the start.
        position = start;
        return;
    }
    elapsed_ += deltaTime;
    // The remainder carries into the next stage, so the rhythm never drifts.
    while (HasReached(elapsed_, third)) {
        elapsed_ = std::max(0.0f, elapsed_ - third);
        stage_ = (stage_ + 1) % 3;
    }
    const float t = elapsed_ / third;
    switch (stage_) {
        case 0:
            position = Blend(start, end, t);
            break;
        case 1:
            position = end;
            break;
        default:
            position = Blend(end, start, t);
            break;
    }
}

}  // namespace kelvan
