#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/PointerHandlers.h"
#include "engine/Weak.h"

namespace engine {

class GameObject;

// An on-screen thumb stick: a touch on its base drags a knob whose offset from the centre
// gives two axes in -1..1; it can sit in the lower left or lower right corner.
class Joystick : public Component,
                 public PointerDownHandler,
                 public DragHandler,
                 public PointerUpHandler {
  public:
    enum class Anchor { Left, Right };

    // Canvas units the knob may travel from the centre along each axis; the axes are the
    // offset over this, each held within -1..1 (the knob's reach is a square).
    float handleRange = 120.0f;
    // Offsets (canvas units, from the screen's lower corner) of the joystick's centre in each
    // anchor; x is measured from the left edge for Left and from the right edge for Right.
    Vector2 anchorOffset{260.0f, 260.0f};
    // The knob object moved with the pointer (a child image); may be null.
    Weak<GameObject> knob;

    bool IsTouched() const { return touched_; }
    // Read from the pointer as it is now, whatever order components update in.
    float Horizontal() const { return Axes().x; }  // -1..1, 0 at rest
    float Vertical() const { return Axes().y; }    // -1..1, 0 at rest; up is positive
    Anchor anchor() const { return anchor_; }
    void SetAnchor(Anchor anchor) { anchor_ = anchor; }
    // Moves the joystick to its anchor's side of the screen (mirrored for Left).
    void Reposition();
    // The screen point (engine pixels, y up) where a pointer must be held for axes (h, v).
    Vector2 ScreenPointFor(float h, float v) const;

    void OnPointerDown(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

  protected:
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void Update(float deltaTime) override;

  private:
    Vector2 Axes() const;
    Vector2 AxesAt(Vector2 screenPoint) const;
    void Follow(Vector2 screenPoint);
    void Release();

    Anchor anchor_ = Anchor::Right;
    bool touched_ = false;
    int pointerId_ = 0;  // the finger holding it
    Vector2 knobRest_;   // the knob's place at rest, taken when a touch begins
};

}  // namespace engine
