/*
 * Derives a control's state from its own flag, its canvas group and the pressed flag, and turns
 * that state into a tint. Nothing is cached, so a change in the group or a colour shows at the
 * next query. ControlTint is the way from a graphic back to the control that tints it.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake() {
    if (!target_) SetTargetGraphic(gameObject().GetComponent<Graphic>());
}

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    // Otherwise the control would come back as Pressed when enabled again.
    if (!value) pressed_ = false;
}

bool Selectable::IsInteractable() const {
    return interactable_ && GroupStateOf(gameObject()).interactable;
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    target_ = graphic ? Weak<Graphic>(graphic, graphic->lifeToken()) : Weak<Graphic>();
}

Selectable::State Selectable::state() const {
    // Disabled outranks a press still held.
    if (!IsInteractable()) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

Color Selectable::CurrentTint() const {
    switch (state()) {
        case State::Normal:
            return normalColor;
        case State::Highlighted:
            return highlightedColor;
        case State::Pressed:
            return pressedColor;
        case State::Disabled:
            return disabledColor;
    }
    return normalColor;
}

Color ControlTint(const Graphic& graphic) {
    // The first control that targets this graphic with ColorTint wins; white leaves a multiplied
    // colour unchanged.
    for (const Selectable* control : graphic.gameObject().GetComponents<Selectable>())
        if (control->targetGraphic() == &graphic &&
            control->transition == Selectable::Transition::ColorTint)
            return control->CurrentTint();
    return Color::White();
}

}  // namespace engine
