#include "ui/MoveObject.h"

#include "engine/RectTransform.h"
#include "ui/Timing.h"

namespace kelvan {

void MoveObject::OnEnable() {
    elapsed_ = 0.0f;
    rectTransform().anchoredPosition = start;
}

void MoveObject::Update(float deltaTime) {
    elapsed_ += deltaTime;
    engine::Vector2& position = rectTransform().anchoredPosition;
    if (HasReached(elapsed_, duration)) {
        position = end;
        SetEnabled(false);
        return;
    }
    const float t = elapsed_ / duration;
    position = {engine::Lerp(start.x, end.x, t), engine::Lerp(start.y, end.y, t)};
}

}  // namespace kelvan
