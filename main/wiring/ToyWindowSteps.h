#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim {
class VirtualWorld;
}

namespace kelvan {

// What a hand in the toy window can change of the virtual toy's world, as far as a scenario
// step can say it again.
struct ToyWorldSnapshot {
    bool powered = true;
    bool radioOn = true;
    bool held = false;
    bool docked = false;
    bool fallen = false;
    bool awaitingButton = false;
    int batteryPercent = 0;
    int squeak = 0;
    double ballX = 0, ballY = 0;
};

ToyWorldSnapshot Snapshot(const sim::VirtualWorld& world);
// The scenario steps that do again what changed from `before` to `after` ({"toy": "dock"},
// {"bluetooth": false}, ...). A turn of a fallen toy and a pairing button pressed while the
// toy waited for none have no step and are left out.
std::vector<nlohmann::ordered_json> StepsBetween(const ToyWorldSnapshot& before,
                                                 const ToyWorldSnapshot& after);

}  // namespace kelvan
