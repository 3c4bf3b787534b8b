#pragma once

#include <memory>

#include "scenario/ScenarioRunner.h"

namespace sim {
class VirtualWorld;
}
namespace backends {
class ScriptedPermissions;
}

namespace kelvan {

// The world outside the app as scenarios change it: the virtual toy and its room, the phone's
// permission answers and its Bluetooth switch. Without scripted permissions (the desktop's
// own answer every request), a permission step has nothing to answer and fails.
class SimScenarioWorld : public scenario::ScenarioWorld {
  public:
    SimScenarioWorld(std::shared_ptr<sim::VirtualWorld> world,
                     backends::ScriptedPermissions* permissions)
        : world_(std::move(world)), permissions_(permissions) {}

    engine::Result<> Toy(const scenario::Step& step) override;
    engine::Result<> Permission(const std::string& answer) override;
    engine::Result<> Bluetooth(bool on) override;
    engine::Result<> Faults(const scenario::FaultRates& rates) override;
    engine::Result<> Joystick(std::optional<std::array<float, 2>> axes) override;

  private:
    std::shared_ptr<sim::VirtualWorld> world_;
    backends::ScriptedPermissions* permissions_;
};

}  // namespace kelvan
