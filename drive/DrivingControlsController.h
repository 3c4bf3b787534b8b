#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace kelvan {

class BuddyControlController;

// Drives with the desktop's keys and game controllers through the on-screen joystick: what
// they hold becomes a pointer held on the stick at the point for those axes, so the toy gets
// exactly the packets a thumb on the stick would send; turbo and the expressions go through
// their buttons the same way.
class DrivingControlsController : public engine::Component {
  public:
    engine::Weak<BuddyControlController> drive;
    // Shown only where keys or a controller can drive.
    engine::Weak<engine::GameObject> keysHint;

  protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDisable() override;

  private:
    void HoldStick(engine::Vector2 axes);
    void LetGo();
    void PressExpression(int slot);
    void Tap(engine::GameObject* button);

    std::optional<int> pointer_;  // the pointer this holds on the stick
    engine::Vector2 heldAxes_;
    bool turboHeld_ = false;
    std::optional<int> tapPointer_;  // a press on an expression button, released next frame
    engine::Vector2 tapAt_;
};

}  // namespace kelvan
