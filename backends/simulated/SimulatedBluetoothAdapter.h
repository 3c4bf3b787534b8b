#pragma once

#include <memory>
#include <utility>

#include "platform/BluetoothAdapter.h"
#include "sim/VirtualWorld.h"

namespace backends {

// The phone's Bluetooth switch in the virtual world: on when the world's radio is on.
class SimulatedBluetoothAdapter final : public platform::BluetoothAdapter {
  public:
    explicit SimulatedBluetoothAdapter(std::shared_ptr<sim::VirtualWorld> world)
        : world_(std::move(world)) {}
    bool IsBluetoothEnabled() const override { return world_->radio().isOn(); }
    // The user agrees at once.
    void RequestEnable() override { world_->control().RadioOn(); }

  private:
    std::shared_ptr<sim::VirtualWorld> world_;
};

}  // namespace backends
