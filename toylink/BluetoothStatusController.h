#pragma once

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// The connection indicator: shows onGO while the toy is connected and offGO otherwise.
class BluetoothStatusController : public engine::Component {
  public:
    void SetIndicators(engine::GameObject* onGO, engine::GameObject* offGO);

  protected:
    void Update(float deltaTime) override;

  private:
    engine::Weak<engine::GameObject> onGO_;
    engine::Weak<engine::GameObject> offGO_;
};

}  // namespace kelvan
