#pragma once

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// A status icon of two pictures, exactly one of them shown: the on look or the off look.
class StatIconController : public engine::Component {
  public:
    engine::Weak<engine::GameObject> onImage;
    engine::Weak<engine::GameObject> offImage;

    void SetOn();
    void SetOff();
    bool isOn() const { return on_; }

  private:
    bool on_ = false;
};

}  // namespace kelvan
