#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Input.h"

namespace engine {

namespace {

// Pixels per canvas unit: the scale of the canvas at the top of the object's tree.
float CanvasScale(const GameObject& object) {
    const GameObject* root = &object;
    while (root->parent())
        root = root->parent();
    const Canvas* canvas = root->GetComponent<Canvas>();
    return canvas ? canvas->ScaleFactor(object.engine().screen()) : 1.0f;
}

// Axes come in steps of 1/1000, far below a pixel of travel, so that holding the pointer at
// the point for a value (1, 0.5, 0.26 ...) reads back that very value, not a rounding
// neighbour that would truncate to another speed or direction.
float Quantise(float axis) {
    return std::round(std::clamp(axis, -1.0f, 1.0f) * 1000.0f) / 1000.0f;
}

}  // namespace

Vector2 Joystick::ScreenPointFor(float h, float v) const {
    const float reach = handleRange * CanvasScale(gameObject());
    return gameObject().ScreenCenter() +
           Vector2{std::clamp(h, -1.0f, 1.0f), std::clamp(v, -1.0f, 1.0f)} * reach;
}

void Joystick::Reposition() {
    GameObject* parent = gameObject().parent();
    const Screen& screen = engine().screen();
    const Vector2 offset = anchorOffset * CanvasScale(gameObject());
    const Vector2 target{anchor_ == Anchor::Left ? offset.x : screen.width - offset.x, offset.y};
    // A move of the anchored position shows on screen through the parent's linear part
    // (which may be mirrored), so the shift is solved in the parent's space.
    const Affine2D toParent = parent ? parent->LocalToScreen().Inverse() : Affine2D{};
    const Vector2 shift = toParent.Apply(target) - toParent.Apply(gameObject().ScreenCenter());
    rectTransform().anchoredPosition += shift;
}

void Joystick::OnPointerDown(const PointerEventData& event) {
    if (touched_ || !isActiveAndEnabled()) return;
    touched_ = true;
    pointerId_ = event.pointerId;
    if (GameObject* k = knob.get()) knobRest_ = k->rectTransform().anchoredPosition;
    Follow(event.position);
}

void Joystick::OnBeginDrag(const PointerEventData& event) {
    if (touched_ && event.pointerId == pointerId_) Follow(event.position);
}

void Joystick::OnDrag(const PointerEventData& event) {
    if (touched_ && event.pointerId == pointerId_) Follow(event.position);
}

void Joystick::OnEndDrag(const PointerEventData&) {}

void Joystick::OnPointerUp(const PointerEventData& event) {
    if (event.pointerId == pointerId_) Release();
}

void Joystick::OnDisable() {
    Release();
}

void Joystick::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Release();
}

void Joystick::Update(float) {
    if (!touched_) return;
    const Input& input = engine().input();
    // A pointer that is no longer held cannot hold the stick, whoever missed its release.
    if (!input.IsPointerHeld(pointerId_)) {
        Release();
        return;
    }
    // Moves shorter than the drag threshold reach no drag handler; the knob follows them too.
    Follow(input.PointerPosition(pointerId_));
}

Vector2 Joystick::Axes() const {
    const Input& input = engine().input();
    if (!touched_ || !input.IsPointerHeld(pointerId_)) return {};
    return AxesAt(input.PointerPosition(pointerId_));
}

Vector2 Joystick::AxesAt(Vector2 screenPoint) const {
    const float reach = handleRange * CanvasScale(gameObject());
    if (!(reach > 0)) return {};
    const Vector2 offset = (screenPoint - gameObject().ScreenCenter()) / reach;
    return {Quantise(offset.x), Quantise(offset.y)};
}

void Joystick::Follow(Vector2 screenPoint) {
    const Vector2 axes = AxesAt(screenPoint);
    const float reach = handleRange * CanvasScale(gameObject());
    const Vector2 centre = gameObject().ScreenCenter();
    if (GameObject* k = knob.get()) {
        const Affine2D toLocal = gameObject().LocalToScreen().Inverse();
        k->rectTransform().anchoredPosition =
            knobRest_ + toLocal.Apply(centre + axes * reach) - toLocal.Apply(centre);
    }
}

void Joystick::Release() {
    if (!touched_) return;
    touched_ = false;
    if (GameObject* k = knob.get()) k->rectTransform().anchoredPosition = knobRest_;
}

}  // namespace engine
