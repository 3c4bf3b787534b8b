#pragma once

#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Result.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::testing {

// Drives the interface as a person would, through the same pointer path as a real touch, for
// tests and scenarios: clicks objects by name or path, presses back, drags, steps time.
class UiDriver {
  public:
    explicit UiDriver(Engine& engine) : engine_(engine) {}

    // Clicks the first active, interactable object with that name or path: a press at its
    // centre, a frame, a release, a frame. Fails if no such object exists or another object
    // covers its centre.
    Result<> Click(std::string_view nameOrPath);
    // Clicks the link with that id in the label of that name or path, at the middle of the
    // link's first box as last drawn. Fails when no such label shows or the link was never drawn
    // (nothing lays out text without a renderer).
    Result<> ClickLink(std::string_view nameOrPath, std::string_view linkId);
    // Turns the mouse wheel by that many notches over the object's centre (positive: toward the
    // end of a scroll area), one notch a frame, then runs one frame.
    Result<> Scroll(std::string_view nameOrPath, float notches);
    // Moves the mouse, no button held, onto the object's centre, then runs one frame.
    Result<> Hover(std::string_view nameOrPath);
    // Presses the device back key and runs one frame.
    void PressBack();
    // Presses at the centre of the object, moves by `by` pixels over `frames` frames, releases.
    Result<> Drag(std::string_view nameOrPath, Vector2 by, int frames = 10);

    // Raw pointer input, applied at the next frame.
    void PointerDown(Vector2 screenPoint);
    void PointerMove(Vector2 screenPoint);
    void PointerUp(Vector2 screenPoint);

    void StepFrames(int frames);
    void StepSeconds(double seconds);

    // Whether an object with that name or path is active in the hierarchy.
    bool IsActive(std::string_view nameOrPath) const;

  private:
    Result<GameObject*> FindInteractable(std::string_view nameOrPath) const;

    Engine& engine_;
};

}  // namespace engine::testing
