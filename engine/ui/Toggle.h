#pragma once

#include "engine/Event.h"
#include "engine/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch: a click flips isOn and raises onValueChanged with the new value.
class Toggle : public Selectable, public PointerClickHandler {
  public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn_ = value; }

    void OnPointerClick(const PointerEventData& event) override;

  private:
    bool isOn_ = false;
};

}  // namespace engine
