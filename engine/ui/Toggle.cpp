/*
 * Both clicks and code go through SetIsOn, so setting the current value again raises nothing.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (isOn_ == value) return;
    isOn_ = value;
    onValueChanged.Raise(value);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine
