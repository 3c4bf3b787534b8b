#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/PointerHandlers.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// A horizontal slider over its track: a press or a drag sets the value under the pointer,
// from minValue at the track's left end to maxValue at its right end.
class ConsoleSlider : public engine::Component,
                      public engine::PointerDownHandler,
                      public engine::DragHandler {
  public:
    int minValue = -128;
    int maxValue = 127;
    engine::Weak<engine::GameObject> knob;
    engine::Event<int> onValueChanged;

    int value() const { return value_; }
    // Raises onValueChanged when the value changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    // The value at a point on the screen.
    int ValueAt(engine::Vector2 screenPoint) const;
    // Where on the screen the value lies, for tests that drag the knob.
    engine::Vector2 ScreenPointFor(int value) const;

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnBeginDrag(const engine::PointerEventData& event) override;
    void OnDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData&) override {}

  private:
    float Width() const;
    void PlaceKnob();

    int value_ = 0;
};

}  // namespace kelvan
