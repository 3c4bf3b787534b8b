#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/Faults.h"
#include "sim/Firmware.h"
#include "sim/Outbox.h"
#include "sim/Radio.h"
#include "sim/Room.h"
#include "sim/ToyControl.h"
#include "sim/ToyStore.h"

namespace sim {

struct WorldSettings {
    std::uint32_t seed = 1;
    RoomLayout room;
    // Where the toy keeps what it remembers; empty keeps it in memory only.
    std::filesystem::path toyFolder;
    FaultSettings faults;
};

// The virtual toy in its room, and the air between it and the phone. It owns the room, the
// toy's firmware and memory, the radio and the fault injection, and steps them all on its
// own clock (advanced only by Step), so a run is the same for the same seed and inputs.
//
// Index: time (Step, now); what a window draws (room, firmware, radio); the child's side
// (control); the air, used by a central backend (IsAdvertising, ConnectToy, WriteToToy, ...).
class VirtualWorld {
  public:
    // Physics and timers never take longer strides than this.
    static constexpr double kMaxStepSeconds = 1.0 / 60.0;

    explicit VirtualWorld(WorldSettings settings = {});
    VirtualWorld(const VirtualWorld&) = delete;
    VirtualWorld& operator=(const VirtualWorld&) = delete;

    // ---- Time
    // Runs the world forward; everything due on the way happens at its own time.
    void Step(double seconds);
    double now() const { return now_; }

    // ---- What a window draws, and what tests read
    const Room& room() const { return room_; }
    const Firmware& firmware() const { return firmware_; }
    const Radio& radio() const { return radio_; }
    const ToyStore& store() const { return store_; }

    // ---- The child's side
    ToyControl control() { return ToyControl(*this); }
    Radio& radio() { return radio_; }
    void ConfigureFaults(const FaultSettings& settings);
    Faults& faults() { return faults_; }

    // ---- The air between the toy and a central
    bool IsAdvertising(const Peripheral& device) const;
    // Opens the toy's side of a connection; false when the toy cannot take one.
    bool ConnectToy();
    void DisconnectToy();
    bool toyLinkUp() const { return linkUp_; }
    // Changes with every new connection, so a central can tell its link from a later one.
    std::uint64_t toyLinkId() const { return linkId_; }
    void SetToyNotifications(bool on);
    // Connections the toy was asked for and did not answer (off, busy or a fault).
    int unansweredConnects() const { return unansweredConnects_; }
    // Why the toy's last link went down, in words; empty while none has.
    const std::string& lastLinkLoss() const { return lastLinkLoss_; }
    // A packet written to the toy that reaches it at the given time (at once if past).
    void WriteToToy(Bytes packet, double arrival);
    // The toy's notifications sent since the last call, oldest first.
    std::vector<TimedPacket> TakeToyNotifications() { return firmware_.TakeNotifications(); }
    // Hears each packet as it reaches the toy, with the world's time then (the benchmarks time
    // the way from the app to the toy with it); an empty one stops listening.
    using ArrivalListener = std::function<void(std::span<const std::uint8_t> packet, double at)>;
    void ListenToArrivals(ArrivalListener listener) { arrivals_ = std::move(listener); }

  private:
    friend class ToyControl;

    void RunDue();
    double NextEventTime() const;
    // After a change from outside: what it makes due happens now.
    void Settle();
    void DropLink(std::string_view reason);

    std::mt19937 random_;
    Faults faults_;
    Radio radio_;
    Room room_;
    ToyStore store_;
    Firmware firmware_;
    std::deque<TimedPacket> inbox_;
    ArrivalListener arrivals_;
    double now_ = 0.0;
    bool linkUp_ = false;
    std::uint64_t linkId_ = 0;
    double nextDisconnectAt_;
    int unansweredConnects_ = 0;
    std::string lastLinkLoss_;
};

}  // namespace sim
