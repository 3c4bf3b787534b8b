#include "sim/ToyControl.h"

#include "sim/VirtualWorld.h"

namespace sim {

void ToyControl::PressPairingButton() {
    world_.firmware_.PressPairingButton(world_.now_);
    world_.Settle();
}

void ToyControl::PickUp() {
    world_.room_.PickUp();
    world_.Settle();
}

void ToyControl::PutDown(std::optional<Pose> where) {
    world_.room_.PutDown(where);
    world_.Settle();
}

void ToyControl::KnockOver(Posture posture) {
    world_.room_.KnockOver(posture);
    world_.Settle();
}

void ToyControl::SetUpright() {
    world_.room_.SetUpright();
    world_.Settle();
}

void ToyControl::Dock() {
    world_.room_.PlaceOnDock();
    world_.Settle();
}

void ToyControl::Undock() {
    world_.room_.TakeOffDock();
    world_.Settle();
}

void ToyControl::MoveBall(Vec2 position) {
    world_.room_.MoveBall(position);
    world_.Settle();
}

bool ToyControl::MoveObstacle(std::size_t index, Vec2 centre) {
    const bool moved = world_.room_.MoveObstacle(index, centre);
    world_.Settle();
    return moved;
}

void ToyControl::PlaceToy(Pose pose) {
    world_.room_.PlaceToy(pose);
    world_.Settle();
}

void ToyControl::TriggerIntruder() {
    world_.firmware_.Intruder(world_.now_);
    world_.Settle();
}

void ToyControl::SetBatteryLevel(double percent) {
    world_.firmware_.SetBatteryPercent(percent);
    world_.Settle();
}

void ToyControl::SetSqueakLevel(std::uint8_t level) {
    world_.firmware_.SetSqueakLevel(level);
    world_.Settle();
}

void ToyControl::PowerOff() {
    world_.firmware_.PowerOff("its switch was turned off");
    world_.Settle();
}

void ToyControl::PowerOn() {
    world_.firmware_.PowerOn();
    world_.Settle();
}

void ToyControl::RadioOff() {
    world_.radio_.SetOn(false);
}

void ToyControl::RadioOn() {
    world_.radio_.SetOn(true);
}

}  // namespace sim
