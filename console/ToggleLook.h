#pragma once

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

namespace kelvan {

// Shows a switch's state: the on look while its toggle is on, the off look otherwise.
class ToggleLook : public engine::Component {
  public:
    engine::Weak<engine::Toggle> toggle;
    engine::Weak<engine::GameObject> onLook;
    engine::Weak<engine::GameObject> offLook;

  protected:
    void LateUpdate() override;
};

}  // namespace kelvan
