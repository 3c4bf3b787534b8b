#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/Math.h"
#include "engine/PointerHandlers.h"
#include "engine/Weak.h"

namespace engine {

class Engine;
class Graphic;
class Input;

// Turns pointer input into interface events: finds the topmost raycast target under the
// pointer and hands down, up, click, drag, scroll and the mouse's hover to the nearest handler
// above it. Each
// pointer (finger) has its own press, so one finger can hold a control while another taps.
class EventSystem {
  public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    // Moves further than this (in pixels) between press and release make a drag, not a click.
    float dragThreshold = 10.0f;

    // Told of each click just before its handler hears it (a recorder of the session); may be
    // empty.
    std::function<void(GameObject& clicked)> onClick;

    // The topmost graphic that takes raycasts at the screen point, or nullptr.
    Graphic* Raycast(Vector2 screenPoint) const;
    // The object whose click handler a press at the screen point would reach, or nullptr.
    GameObject* ClickTargetAt(Vector2 screenPoint) const;

    // Every active graphic in the order it is drawn (and the reverse of the raycast order).
    void ForEachGraphicInDrawOrder(const std::function<void(Graphic&)>& visit) const;

  private:
    friend class Engine;
    // One pointer's press, from down to up.
    struct Press {
        Weak<GameObject> press;  // the object handling the press (click handler)
        Weak<GameObject> drag;   // the object handling a drag of the press
        Weak<GameObject> down;   // the object handling down/up of the press
        Vector2 pressPosition;
        Vector2 lastPosition;
        bool dragging = false;
    };

    void Process(Input& input);
    void OnDown(int id, Vector2 p);
    void OnMove(int id, Vector2 p);
    void OnUp(int id, Vector2 p);
    void OnCancel(int id);
    // Ends every press at once, as a cancel does.
    void CancelPresses(Input& input);
    void Cancel(Input& input, int id);
    void OnWheel(Vector2 p, Vector2 delta);
    // Moves the hover to the handler under p (none: off every handler or off the window).
    void HoverOver(const Vector2* p);
    static PointerEventData EventAt(int id, const Press& press, Vector2 p);

    Engine& engine_;
    std::map<int, Press> presses_;
    Weak<GameObject> hovered_;  // the object whose hover handler the mouse is over
};

}  // namespace engine
