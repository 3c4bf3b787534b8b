#pragma once

#include "engine/Component.h"

namespace backends {

class SimulatedCentral;

// Gives the simulated central its frame: steps the world and delivers callbacks in Update.
class SimulatedCentralDriver : public engine::Component {
  public:
    explicit SimulatedCentralDriver(SimulatedCentral& central) : central_(&central) {}
    // The central is going away before the engine.
    void Detach() { central_ = nullptr; }

  protected:
    void Update(float deltaTime) override;

  private:
    SimulatedCentral* central_;
};

}  // namespace backends
