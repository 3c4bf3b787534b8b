#include "backends/simulated/SimulatedCentralDriver.h"

#include "backends/simulated/SimulatedCentral.h"

namespace backends {

void SimulatedCentralDriver::Update(float /*deltaTime*/) {
    // The central reads the engine's double clock itself, so float steps do not drift.
    if (central_) central_->Tick();
}

}  // namespace backends
