#include "sim/ToyActions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

engine::Result<> ApplyToyAction(VirtualWorld& world, const std::string& action, double x, double y,
                                double level) {
    ToyControl toy = world.control();
    if (action == "press_button")
        toy.PressPairingButton();
    else if (action == "pick_up")
        toy.PickUp();
    else if (action == "put_down")
        toy.PutDown();
    else if (action == "knock_over")
        toy.KnockOver(Posture::OnSide);
    else if (action == "upright")
        toy.SetUpright();
    else if (action == "dock")
        toy.Dock();
    else if (action == "undock")
        toy.Undock();
    else if (action == "power_off")
        toy.PowerOff();
    else if (action == "power_on")
        toy.PowerOn();
    else if (action == "intruder")
        toy.TriggerIntruder();
    else if (action == "ball")
        toy.MoveBall({x, y});
    else if (action == "obstacle") {
        const auto count = world.room().obstacles().size();
        if (!(level >= 0.0 && level < static_cast<double>(count)) || level != std::floor(level))
            return engine::Error("the room's obstacles are numbered 0 to " +
                                 std::to_string(static_cast<long>(count) - 1));
        if (!toy.MoveObstacle(static_cast<std::size_t>(level), {x, y}))
            return engine::Error("the obstacle cannot stand on the toy or the ball");
    } else if (action == "battery")
        toy.SetBatteryLevel(level);
    else if (action == "squeak")
        toy.SetSqueakLevel(static_cast<std::uint8_t>(std::clamp(level, 0.0, 255.0)));
    else
        return engine::Error("unknown toy action \"" + action + "\"");
    return {};
}

}  // namespace sim
