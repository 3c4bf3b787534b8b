/*
 * Maps between a whole number and a place along the track. Pointer events go through ValueAt to
 * SetValue, which clamps, moves the knob and then notifies listeners. ScreenPointFor goes the
 * opposite way.
 */
#include "console/ConsoleSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace kelvan {

float ConsoleSlider::Width() const {
    // At least 1, because ValueAt divides by it.
    return std::max(gameObject().rectTransform().sizeDelta.x, 1.0f);
}

void ConsoleSlider::SetValue(int value) {
    const int before = value_;
    SetValueWithoutNotify(value);
    // Compared after clamping: at 127, SetValue(200) raises nothing.
    if (value_ != before) onValueChanged.Raise(value_);
}

void ConsoleSlider::SetValueWithoutNotify(int value) {
    // minValue must not exceed maxValue, as std::clamp requires.
    value_ = std::clamp(value, minValue, maxValue);
    PlaceKnob();
}

void ConsoleSlider::PlaceKnob() {
    engine::GameObject* k = knob.get();
    // An empty range would divide by zero below.
    if (!k || maxValue <= minValue) return;
    const float t = static_cast<float>(value_ - minValue) / static_cast<float>(maxValue - minValue);
    k->rectTransform().anchoredPosition.x = (t - 0.5f) * Width();
}

int ConsoleSlider::ValueAt(engine::Vector2 screenPoint) const {
    // Measured from the centre in the slider's own space, so a scaled canvas gives the same value.
    // With -128 to 127 the centre is 127.5 steps along, rounded to 128, which gives 0; beyond an
    // end the clamp gives that end's value.
    const engine::Affine2D toLocal = gameObject().LocalToScreen().Inverse();
    const float x = toLocal.Apply(screenPoint).x - toLocal.Apply(gameObject().ScreenCenter()).x;
    const float t = std::clamp(x / Width() + 0.5f, 0.0f, 1.0f);
    return minValue + static_cast<int>(std::lround(t * static_cast<float>(maxValue - minValue)));
}

engine::Vector2 ConsoleSlider::ScreenPointFor(int value) const {
    const float t = static_cast<float>(std::clamp(value, minValue, maxValue) - minValue) /
                    static_cast<float>(std::max(maxValue - minValue, 1));
    const engine::Affine2D toScreen = gameObject().LocalToScreen();
    const engine::Affine2D toLocal = toScreen.Inverse();
    engine::Vector2 local = toLocal.Apply(gameObject().ScreenCenter());
    local.x += (t - 0.5f) * Width();
    return toScreen.Apply(local);
}

void ConsoleSlider::OnPointerDown(const engine::PointerEventData& event) {
    SetValue(ValueAt(event.position));
}

void ConsoleSlider::OnBeginDrag(const engine::PointerEventData& event) {
    SetValue(ValueAt(event.position));
}

void ConsoleSlider::OnDrag(const engine::PointerEventData& event) {
    SetValue(ValueAt(event.position));
}

}  // namespace kelvan
