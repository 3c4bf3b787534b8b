#pragma once

#include <set>
#include <string>

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// The help view's trigger zone: when a header row of the help panel comes to overlap this
// object's rectangle, tells the controller's OnEnterCollision the row's name.
class SettingsCollider : public engine::Component {
  public:
    engine::Weak<engine::GameObject> controllerObject;
    // The panel whose header rows ("Section" + number) pass through the zone.
    engine::Weak<engine::GameObject> panel;

  protected:
    void LateUpdate() override;

  private:
    std::set<std::string> inside_;
};

}  // namespace kelvan
