#pragma once

#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::testing {

// The outcome of a driver action: ok, or why it could not be done.
struct DriveResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static DriveResult Fail(std::string why) { return {false, std::move(why)}; }
};

// Drives the interface as a person would, through the same pointer path as a real touch, for
// tests and scenarios: clicks objects by name or path, presses back, drags, steps time.
class UiDriver {
  public:
    explicit UiDriver(Engine& engine) : engine_(engine) {}

    // Clicks the first active, interactable object with that name or path: a press at its
    // centre, a frame, a release, a frame. Fails if no such object exists or another object
    // covers its centre.
    DriveResult Click(std::string_view nameOrPath);
    // Presses the device back key and runs one frame.
    void PressBack();
    // Presses at the centre of the object, moves by `by` pixels over `frames` frames, releases.
    DriveResult Drag(std::string_view nameOrPath, Vector2 by, int frames = 10);

    // Raw pointer input, applied at the next frame.
    void PointerDown(Vector2 screenPoint);
    void PointerMove(Vector2 screenPoint);
    void PointerUp(Vector2 screenPoint);

    void StepFrames(int frames);
    void StepSeconds(double seconds);

    // Whether an object with that name or path is active in the hierarchy.
    bool IsActive(std::string_view nameOrPath) const;

  private:
    GameObject* FindInteractable(std::string_view nameOrPath, std::string& why) const;

    Engine& engine_;
};

}  // namespace engine::testing
