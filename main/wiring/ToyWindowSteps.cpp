#include "main/wiring/ToyWindowSteps.h"

#include <cmath>

#include "sim/VirtualWorld.h"

namespace kelvan {

ToyWorldSnapshot Snapshot(const sim::VirtualWorld& world) {
    ToyWorldSnapshot s;
    s.powered = world.firmware().poweredOn();
    s.radioOn = world.radio().isOn();
    s.held = world.room().isHeld();
    s.docked = world.room().isDocked();
    s.fallen = world.room().posture() != sim::Posture::Upright;
    s.awaitingButton = world.firmware().awaitingPairingButton();
    s.batteryPercent = static_cast<int>(std::lround(world.firmware().battery().exactPercent()));
    s.squeak = world.firmware().squeakLevel();
    s.ballX = world.room().ball().x;
    s.ballY = world.room().ball().y;
    return s;
}

std::vector<nlohmann::ordered_json> StepsBetween(const ToyWorldSnapshot& before,
                                                 const ToyWorldSnapshot& after) {
    using Json = nlohmann::ordered_json;
    std::vector<Json> steps;
    auto toy = [&](const char* action) { steps.push_back(Json{{"toy", action}}); };
    if (before.powered != after.powered) toy(after.powered ? "power_on" : "power_off");
    if (before.radioOn != after.radioOn) steps.push_back(Json{{"bluetooth", after.radioOn}});
    if (before.held != after.held) toy(after.held ? "pick_up" : "put_down");
    if (before.docked != after.docked) toy(after.docked ? "dock" : "undock");
    if (before.fallen != after.fallen) toy(after.fallen ? "knock_over" : "upright");
    if (before.awaitingButton && !after.awaitingButton) toy("press_button");
    if (before.batteryPercent != after.batteryPercent)
        steps.push_back(Json{{"toy", "battery"}, {"level", after.batteryPercent}});
    if (before.squeak != after.squeak)
        steps.push_back(Json{{"toy", "squeak"}, {"level", after.squeak}});
    if (before.ballX != after.ballX || before.ballY != after.ballY)
        steps.push_back(Json{{"toy", "ball"}, {"at", {after.ballX, after.ballY}}});
    return steps;
}

}  // namespace kelvan
