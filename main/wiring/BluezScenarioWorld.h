#pragma once

#include <functional>
#include <memory>
#include <string>

#include "scenario/ScenarioRunner.h"

namespace backends {
class BusLoop;
}
namespace sdbus {
class IProxy;
}

namespace kelvan {

// The world outside the app when the toy is reached over BlueZ: the toy steps of a scenario
// go to the fake BlueZ's control interface (org.kelvan.FakeBluez1) on the same bus, which
// passes them to its virtual toy; what happens on the phone (permission answers, the
// joystick) goes to `phone`. The calls go out from a bus thread of its own, so a step never
// waits for the bus.
class BluezScenarioWorld : public scenario::ScenarioWorld {
  public:
    explicit BluezScenarioWorld(std::unique_ptr<scenario::ScenarioWorld> phone);
    ~BluezScenarioWorld() override;

    engine::Result<> Toy(const scenario::Step& step) override;
    engine::Result<> Permission(const std::string& answer) override;
    engine::Result<> Bluetooth(bool on) override;
    engine::Result<> Faults(const scenario::FaultRates& rates) override;
    engine::Result<> Joystick(std::optional<std::array<float, 2>> axes) override;

  private:
    void Control(std::function<void(sdbus::IProxy&)> call);

    std::unique_ptr<scenario::ScenarioWorld> phone_;
    std::unique_ptr<sdbus::IProxy> control_;  // bus thread only
    std::unique_ptr<backends::BusLoop> loop_;
};

}  // namespace kelvan
