#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) SetPressed(true);
}

void Button::OnPointerUp(const PointerEventData&) {
    SetPressed(false);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
}

}  // namespace engine
