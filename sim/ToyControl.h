#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sim/Room.h"

namespace sim {

class VirtualWorld;

// The child's hands and the switches around the toy: what tests, the scenario runner and a
// toy window may do to the world. Each takes effect at once, at the world's current time.
class ToyControl {
  public:
    explicit ToyControl(VirtualWorld& world) : world_(world) {}

    void PressPairingButton();
    void PickUp();
    // Back on its wheels, where it was or at the given pose.
    void PutDown(std::optional<Pose> where = std::nullopt);
    void KnockOver(Posture posture);
    void SetUpright();
    void Dock();
    void Undock();
    void MoveBall(Vec2 position);
    // Moves a piece of the room's furniture; false when the room refuses (see Room).
    bool MoveObstacle(std::size_t index, Vec2 centre);
    void PlaceToy(Pose pose);
    // Someone walks up to the guarding toy.
    void TriggerIntruder();
    void SetBatteryLevel(double percent);
    void SetSqueakLevel(std::uint8_t level);
    // The toy's power switch.
    void PowerOff();
    void PowerOn();
    // The phone's Bluetooth switch.
    void RadioOff();
    void RadioOn();

  private:
    VirtualWorld& world_;
};

}  // namespace sim
