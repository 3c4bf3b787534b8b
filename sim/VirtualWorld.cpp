#include "sim/VirtualWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "sim/Clock.h"
#include "sim/ToyLog.h"

namespace sim {

VirtualWorld::VirtualWorld(WorldSettings settings)
    : random_(settings.seed),
      faults_(static_cast<std::uint32_t>(random_())),
      room_(std::move(settings.room)),
      store_(std::move(settings.toyFolder)),
      firmware_(room_, store_),
      nextDisconnectAt_(kNever) {
    faults_.Configure(settings.faults);
}

void VirtualWorld::Step(double seconds) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    const double end = now_ + seconds;
    RunDue();
    while (now_ < end) {
        double target = std::min({end, NextEventTime(), now_ + kMaxStepSeconds});
        // Whatever is due has run, so the next event lies ahead; this only guards progress.
        if (target <= now_ + kTimeEpsilon) target = std::min(end, now_ + kMaxStepSeconds);
        if (end - target < kTimeEpsilon) target = end;
        firmware_.Drive(now_, target);
        now_ = target;
        RunDue();
    }
}

void VirtualWorld::ConfigureFaults(const FaultSettings& settings) {
    faults_.Configure(settings);
    nextDisconnectAt_ = kNever;
    if (linkUp_)
        if (auto in = faults_.NextDisconnectIn()) nextDisconnectAt_ = now_ + *in;
}

bool VirtualWorld::IsAdvertising(const Peripheral& device) const {
    // A connected toy stops advertising, as peripherals do.
    return !device.isToy || (firmware_.poweredOn() && !linkUp_);
}

bool VirtualWorld::ConnectToy() {
    if (linkUp_ || !firmware_.poweredOn() || faults_.ConnectFails()) {
        ++unansweredConnects_;
        return false;
    }
    linkUp_ = true;
    ++linkId_;
    nextDisconnectAt_ = kNever;
    if (auto in = faults_.NextDisconnectIn()) nextDisconnectAt_ = now_ + *in;
    firmware_.OnConnected(now_);
    return true;
}

void VirtualWorld::DisconnectToy() {
    if (linkUp_) DropLink("the central closed the link");
}

void VirtualWorld::SetToyNotifications(bool on) {
    if (linkUp_) firmware_.SetNotificationsOn(on, now_);
}

void VirtualWorld::WriteToToy(Bytes packet, double arrival) {
    if (!linkUp_) return;
    if (!(arrival >= now_)) arrival = now_;  // also catches NaN
    // Packets reach the toy in arrival order; equal times keep their writing order.
    auto at = std::upper_bound(inbox_.begin(), inbox_.end(), arrival,
                               [](double t, const TimedPacket& p) { return t < p.time; });
    inbox_.insert(at, TimedPacket{arrival, std::move(packet)});
}

void VirtualWorld::RunDue() {
    firmware_.Advance(now_);
    while (linkUp_ && !inbox_.empty() && IsDue(inbox_.front().time, now_)) {
        const TimedPacket packet = std::move(inbox_.front());
        inbox_.pop_front();
        if (arrivals_) arrivals_(packet.bytes, now_);
        firmware_.Receive(packet.bytes, now_);
        if (!firmware_.poweredOn()) break;
    }
    if (linkUp_ && !firmware_.poweredOn()) DropLink("the toy switched off");
    if (linkUp_ && IsDue(nextDisconnectAt_, now_)) DropLink("a random disconnect");
}

double VirtualWorld::NextEventTime() const {
    double next = firmware_.NextDeadline();
    if (linkUp_) {
        next = std::min(next, nextDisconnectAt_);
        if (!inbox_.empty()) next = std::min(next, inbox_.front().time);
    }
    return next;
}

void VirtualWorld::Settle() {
    firmware_.Advance(now_);
    if (linkUp_ && !firmware_.poweredOn()) DropLink("the toy switched off");
}

void VirtualWorld::DropLink(std::string_view reason) {
    ToyLog("link lost: " + std::string(reason));
    lastLinkLoss_ = reason;
    linkUp_ = false;
    inbox_.clear();
    nextDisconnectAt_ = kNever;
    firmware_.OnDisconnected(now_);
}

}  // namespace sim
