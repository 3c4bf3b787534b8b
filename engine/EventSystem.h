#pragma once

#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/PointerHandlers.h"
#include "engine/Weak.h"

namespace engine {

class Engine;
class Graphic;
class Input;

// Turns pointer input into interface events: finds the topmost raycast target under the
// pointer and hands down, up, click, drag and scroll to the nearest handler above it.
class EventSystem {
  public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    // Moves further than this (in pixels) between press and release make a drag, not a click.
    float dragThreshold = 10.0f;

    // The topmost graphic that takes raycasts at the screen point, or nullptr.
    Graphic* Raycast(Vector2 screenPoint) const;
    // The object whose click handler a press at the screen point would reach, or nullptr.
    GameObject* ClickTargetAt(Vector2 screenPoint) const;

    // Every active graphic in the order it is drawn (and the reverse of the raycast order).
    void ForEachGraphicInDrawOrder(const std::function<void(Graphic&)>& visit) const;

  private:
    friend class Engine;
    void Process(Input& input);
    void OnDown(Vector2 p);
    void OnMove(Vector2 p);
    void OnUp(Vector2 p);
    void OnWheel(Vector2 p, Vector2 delta);
    PointerEventData EventAt(Vector2 p) const;

    Engine& engine_;
    Weak<GameObject> press_;  // the object handling the current press (click handler)
    Weak<GameObject> drag_;   // the object handling a drag of the current press
    Weak<GameObject> down_;   // the object handling down/up of the current press
    Vector2 pressPosition_;
    Vector2 lastPosition_;
    bool pressed_ = false;
    bool dragging_ = false;
};

}  // namespace engine
