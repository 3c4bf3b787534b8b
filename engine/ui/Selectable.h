#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {

class Graphic;

// Base of the controls: whether they take input, and the tint of their target graphic for
// each state.
class Selectable : public Component {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    // ColorTint multiplies the target graphic's colour by the state's tint when drawn; None
    // leaves the look to the owner (a control that draws its waiting look itself).
    enum class Transition { None, ColorTint };
    Transition transition = Transition::ColorTint;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable itself and not inside a canvas group that is not.
    bool IsInteractable() const;

    void SetTargetGraphic(Graphic* graphic);
    Graphic* targetGraphic() const { return target_.get(); }
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    State state() const;
    // The tint the target graphic is drawn with now.
    Color CurrentTint() const;

  protected:
    void Awake() override;
    void SetPressed(bool pressed) { pressed_ = pressed; }

  private:
    Weak<Graphic> target_;
    bool interactable_ = true;
    bool pressed_ = false;
};

// The tint that the state of the control on the graphic's object, whose picture it is, puts
// over the graphic's own colour; white when no control tints it.
Color ControlTint(const Graphic& graphic);

}  // namespace engine
