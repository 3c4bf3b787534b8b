/*
 * Moves a content object inside a viewport by writing its anchoredPosition. Pointer events either
 * place the content directly or, for a gliding wheel, store a distance, and LateUpdate then runs
 * the glide, spring and inertia once per frame. Candidate positions are tested with OffsetToBounds
 * before SetContentPosition writes them and raises the event. Dragging and LateUpdate share
 * velocity and previousPosition_: speed is measured while the drag lasts and spent after release.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Engine.h"

namespace engine {

namespace {

// How far an elastic area lets the content go past its bound for a pull of overStretch.
float RubberDelta(float overStretch, float viewSize) {
    // The result grows with the pull but stays below viewSize: a pull of 100 in a view of 400
    // gives about 48. The sign follows overStretch.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target, as used for elastic bounds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates e^-x without calling exp; at x = 1 it gives about 0.368.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True once the step reaches or passes the target from either side. Landing exactly there with
    // zero speed prevents oscillation.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        speed = (output - target) / dt;
    }
    return output;
}

}  // namespace

void ScrollRect::SetContent(GameObject* content) {
    content_ = content ? content->weak() : Weak<GameObject>();
}

// Local space has its origin at the pivot, so a width of 400 with pivot 0.5 spans -200 to 200.
ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const Vector2 size = gameObject().RectSize();
    const Vector2 min = rectTransform().pivot * size * -1.0f;
    return {min, min + size};
}

// Works on a copy of the transform, so a trial position can be measured without moving the
// content. With no content it returns the view itself, which needs no correction.
ScrollRect::Bounds ScrollRect::ContentBounds(Vector2 position) const {
    GameObject* c = content_.get();
    if (!c) return ViewBounds();
    RectTransform rect = c->rectTransform();
    rect.anchoredPosition = position;
    const Vector2 viewSize = gameObject().RectSize();
    const Vector2 size = rect.SizeIn(viewSize) * Vector2{rect.localScale.x, rect.localScale.y};
    const Vector2 pivotAt = rect.LocalPositionIn(viewSize, rectTransform().pivot);
    Vector2 min = pivotAt - rect.pivot * size;
    Vector2 max = min + size;
    // Content smaller than the view behaves as if it filled the view around its pivot.
    const Vector2 excess = viewSize - size;
    // The padding is split by pivot: content 300 wide in a view of 400 with pivot 0.5 gains 50 on
    // each side, while pivot 1 puts all 100 on the low side.
    if (excess.x > 0) {
        min.x -= excess.x * rect.pivot.x;
        max.x += excess.x * (1 - rect.pivot.x);
    }
    if (excess.y > 0) {
        min.y -= excess.y * rect.pivot.y;
        max.y += excess.y * (1 - rect.pivot.y);
    }
    return {min, max};
}

Vector2 ScrollRect::OffsetToBounds(Vector2 position) const {
    if (movementType == MovementType::Unrestricted) return {};
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds(position);
    Vector2 offset;
    auto axis = [](float viewMin, float viewMax, float min, float max) {
        // A gap at the low edge is closed first. With the view at -200 to 200 and content at -150
        // to 650, the result is -50. The 0.001 tolerance keeps rounding noise from counting as out
        // of bounds.
        if (viewMin - min < -0.001f) return viewMin - min;
        if (viewMax - max > 0.001f) return viewMax - max;
        return 0.0f;
    };
    if (horizontal) offset.x = axis(view.min.x, view.max.x, content.min.x, content.max.x);
    if (vertical) offset.y = axis(view.min.y, view.max.y, content.min.y, content.max.y);
    return offset;
}

Vector2 ScrollRect::ScreenToLocalDelta(Vector2 screenDelta) const {
    const Affine2D inverse = gameObject().LocalToScreen().Inverse();
    // Subtracting the mapped origin cancels the translation, leaving only rotation and scale to
    // act on the delta.
    return inverse.Apply(screenDelta) - inverse.Apply({0, 0});
}

void ScrollRect::SetContentPosition(Vector2 position) {
    GameObject* c = content_.get();
    if (!c) return;
    Vector2& current = c->rectTransform().anchoredPosition;
    // A locked axis keeps its current value, whatever the caller computed for it.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    // Written before the event, so handlers see the new position; an unchanged position has
    // already returned without raising it.
    current = position;
    onValueChanged.Raise(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
    GameObject* c = content_.get();
    if (!c) return {};
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds(c->rectTransform().anchoredPosition);
    auto axis = [](float viewMin, float viewMax, float min, float max) {
        const float hidden = (max - min) - (viewMax - viewMin);
        // With the view at -200 to 200 and content at -500 to 300, 400 units are hidden and the
        // result is 300 / 400 = 0.75.
        return hidden <= 0.001f ? 0.0f : (viewMin - min) / hidden;
    };
    return {axis(view.min.x, view.max.x, content.min.x, content.max.x),
            axis(view.min.y, view.max.y, content.min.y, content.max.y)};
}

void ScrollRect::SetNormalizedPosition(Vector2 target) {
    GameObject* c = content_.get();
    if (!c) return;
    const Bounds view = ViewBounds();
    Vector2 position = c->rectTransform().anchoredPosition;
    const Bounds content = ContentBounds(position);
    auto axis = [](float viewMin, float viewMax, float min, float max, float t) {
        const float hidden = (max - min) - (viewMax - viewMin);
        if (hidden <= 0.001f) return 0.0f;
        // For the same bounds and t = 0.25 the shift is 300 - 100 = 200, which puts the content at
        // -300 to 500.
        return (viewMin - min) - Clamp01(t) * hidden;  // shift that brings the content there
    };
    position.x += axis(view.min.x, view.max.x, content.min.x, content.max.x, target.x);
    position.y += axis(view.min.y, view.max.y, content.min.y, content.max.y, target.y);
    // Leftover fling or wheel distance would otherwise carry the content away from the requested
    // place.
    StopMovement();
    SetContentPosition(position);
}

void ScrollRect::ShiftContent(Vector2 delta) {
    GameObject* c = content_.get();
    if (!c) return;
    // OnDrag computes from dragStartContent_ and LateUpdate measures from previousPosition_, so
    // both must shift too, or the next drag event would undo the jump and the velocity would
    // include it.
    dragStartContent_ += delta;
    previousPosition_ += delta;
    c->rectTransform().anchoredPosition += delta;
    onValueChanged.Raise(normalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    if (!isActiveAndEnabled() || !content_) return;
    dragging_ = true;
    StopMovement();
    dragStartPointer_ = event.position;
    dragStartContent_ = content_->rectTransform().anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    if (!dragging_ || !isActiveAndEnabled() || !content_) return;
    // Uses the total pointer travel since the drag began, so clamping or stretching one event does
    // not distort the next.
    Vector2 position = dragStartContent_ + ScreenToLocalDelta(event.position - dragStartPointer_);
    const Vector2 offset = OffsetToBounds(position);
    if (movementType == MovementType::Clamped) {
        position += offset;
    } else if (movementType == MovementType::Elastic) {
        const Vector2 viewSize = gameObject().RectSize();
        // Adding the offset lands on the edge, and RubberDelta then lets part of the pull through.
        // Dragged 100 past the edge of a 400 view, the content shows about 48 past it.
        if (offset.x != 0) position.x = position.x + offset.x + RubberDelta(-offset.x, viewSize.x);
        if (offset.y != 0) position.y = position.y + offset.y + RubberDelta(-offset.y, viewSize.y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& event) {
    if (!isActiveAndEnabled() || !content_) return;
    Vector2 delta = event.scrollDelta;
    delta.y *= -1;  // wheel up shows what is above
    if (vertical && !horizontal) {
        // With one scrollable axis, the stronger wheel direction drives it, so a sideways wheel
        // also scrolls a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    if (wheelGlideSeconds > 0) {
        // A wheel step replaces a fling still under way.
        velocity = {};
        // Steps add up when the wheel turns faster than the glide finishes; LateUpdate spends the
        // sum once no drag is active.
        wheelRemaining_ += delta * scrollSensitivity;
        return;
    }
    Vector2 position = content_->rectTransform().anchoredPosition + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) position += OffsetToBounds(position);
    SetContentPosition(position);
}

void ScrollRect::GlideWheel(Vector2& position, float dt) {
    if (wheelRemaining_ == Vector2{}) return;
    // The exponential share makes the glide independent of frame rate: 0.016 s at a glide time of
    // 0.1 takes about 15% of what remains.
    const float share = wheelGlideSeconds > 0 ? 1 - std::exp(-dt / wheelGlideSeconds) : 1.0f;
    // The last fraction of a unit goes at once, so that a step ends on its exact distance.
    const Vector2 step = (wheelRemaining_ * (1 - share)).Length() < 0.01f ? wheelRemaining_
                                                                          : wheelRemaining_ * share;
    position += step;
    wheelRemaining_ = wheelRemaining_ - step;
    if (movementType == MovementType::Unrestricted) return;
    const Vector2 offset = OffsetToBounds(position);
    position += offset;
    // Distance left on an axis that hit its edge is dropped, or it would keep pushing against the
    // bound.
    if (offset.x != 0) wheelRemaining_.x = 0;
    if (offset.y != 0) wheelRemaining_.y = 0;
}

void ScrollRect::LateUpdate() {
    GameObject* c = content_.get();
    if (!c) return;
    const float dt = engine().time().unscaledDeltaTime;
    // Both SmoothDamp and the velocity measurement divide by dt.
    if (dt <= 0) return;
    Vector2 position = c->rectTransform().anchoredPosition;
    if (!dragging_) {
        GlideWheel(position, dt);
        const Vector2 offset = OffsetToBounds(position);
        float* axes[2] = {&position.x, &position.y};
        float* speeds[2] = {&velocity.x, &velocity.y};
        const float offsets[2] = {offset.x, offset.y};
        for (int i = 0; i < 2; ++i) {
            // Each axis is handled separately, and the spring takes precedence over inertia while
            // that axis is out of bounds.
            if (movementType == MovementType::Elastic && offsets[i] != 0) {
                *axes[i] = SmoothDamp(*axes[i], *axes[i] + offsets[i], *speeds[i], elasticity, dt);
                if (std::fabs(*speeds[i]) < 1) *speeds[i] = 0;
            } else if (inertia) {
                *speeds[i] *= std::pow(decelerationRate, dt);
                // Exponential decay alone would not reach zero, so speeds below one unit per
                // second end here.
                if (std::fabs(*speeds[i]) < 1) *speeds[i] = 0;
                *axes[i] += *speeds[i] * dt;
            } else {
                *speeds[i] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += OffsetToBounds(position);
        SetContentPosition(position);
    } else if (inertia) {
        const Vector2 measured = (position - previousPosition_) / dt;
        // Blends towards the measured speed to smooth out jitter: at dt = 0.016 it covers 16% of
        // the difference, and from 0.1 s on all of it.
        velocity = velocity + (measured - velocity) * std::min(1.0f, dt * 10);
    }
    // Read back from the transform because locked axes or event handlers can leave a different
    // position than the one computed.
    previousPosition_ = c->rectTransform().anchoredPosition;
}

}  // namespace engine
