#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "sim/Authenticator.h"
#include "sim/Battery.h"
#include "sim/Gestures.h"
#include "sim/Outbox.h"
#include "sim/Room.h"
#include "sim/SequencePlayers.h"
#include "sim/SequenceQueue.h"
#include "sim/SpecialModes.h"
#include "sim/ToyCommandsIn.h"
#include "sim/ToyStore.h"

namespace sim {

// One of the toy's lights: the intensity it fades to and the fade value the app sent.
struct Led {
    std::uint8_t intensity = 0;
    std::uint8_t fade = 0;
};

struct PidGains {
    std::uint32_t p = 0;
    std::uint32_t i = 0;
    std::uint32_t d = 0;
};

// The toy's firmware: reads the app's commands, keeps the toy in app mode while keep-alives
// come, plays sequences and the sequence queue, drives the wheels, reports what its sensors
// sense, and runs its own modes. Everything happens at the times the world gives it.
class Firmware {
  public:
    static constexpr double kAppModeTimeoutSeconds = 5.0;
    // Infrared reports while switched on and the ball is in view, and motion-sensor reports
    // while switched on: 10 per second.
    static constexpr double kReportPeriodSeconds = 0.1;
    static constexpr std::uint8_t kFirmwareVersion = 23;
    static constexpr std::uint8_t kDefaultVolume = 180;
    static constexpr std::uint8_t kMaxSqueakLevel = 5;
    static constexpr std::size_t kLedCount = 8;
    static constexpr PidGains kDefaultPid{1200, 40, 300};
    // Button-state bit set while the toy sits in its dock.
    static constexpr std::uint16_t kDockedBit = 0x0002;
    // The sequence word that turns the nose to face forward.
    static constexpr std::uint16_t kNoseForwardWord = 0x8C00;

    Firmware(Room& room, ToyStore& store);

    // ---- The link, as the radio sees it
    void OnConnected(double now);
    void OnDisconnected(double now);
    // Notifications go out only while the central has switched them on.
    void SetNotificationsOn(bool on, double now);
    // One command packet from the app.
    void Receive(std::span<const std::uint8_t> packet, double now);
    std::vector<TimedPacket> TakeNotifications() { return out_.Take(); }

    // ---- Time
    // Runs what is due at now: timers, periodic reports, sensing.
    void Advance(double now);
    // The earliest time something is due, or kNever.
    double NextDeadline() const;
    // Turns the wheels from one time to the next (a short stretch).
    void Drive(double from, double to);

    // ---- The child's side
    void PressPairingButton(double now);
    void Intruder(double now);
    void SetBatteryPercent(double percent) { battery_.Set(percent); }
    void SetSqueakLevel(std::uint8_t level);
    void PowerOff(std::string_view reason);
    void PowerOn();

    // ---- State, for a window and for tests
    bool poweredOn() const { return powered_; }
    bool connected() const { return connected_; }
    bool inAppMode() const { return inAppMode_; }
    // What the wheels are doing now (a chase's own steering included).
    WheelCommand wheels() const { return wheels_; }
    const Battery& battery() const { return battery_; }
    std::uint8_t squeakLevel() const { return store_.squeakLevel(); }
    std::uint8_t volume() const { return volume_; }
    const std::array<Led, kLedCount>& leds() const { return leds_; }
    const SequencePlayers& players() const { return players_; }
    const SequenceQueue& queue() const { return queue_; }
    const SpecialModes& modes() const { return modes_; }
    GestureBytes gestures() const { return gestures_.current(); }
    bool reportingInfrared() const { return infraredReporting_; }
    bool awaitingPairingButton() const { return auth_.isWaiting(); }

  private:
    // One handler per command, in the source file.
    struct CommandHandlers;
    friend struct CommandHandlers;

    void SetTime(double now);
    void EnterAppMode();
    void LeaveAppMode(std::string_view reason);
    bool AcceptsDriving();
    void RunWord(std::uint16_t word);
    void SendPeriodicReports();
    void Sense();
    void SendBootLog();
    std::uint16_t ButtonBits() const;

    Room& room_;
    ToyStore& store_;
    Outbox out_;
    SequencePlayers players_;
    SequenceQueue queue_;
    Authenticator auth_;
    Gestures gestures_;
    SpecialModes modes_{out_};
    Battery battery_;

    double now_ = 0.0;
    bool powered_ = true;
    bool connected_ = false;
    bool bootLogSent_ = false;
    bool inAppMode_ = false;
    double appModeEndsAt_ = 0.0;
    bool drivingRefusalLogged_ = false;
    WheelCommand remote_;  // what the app (or the queue) asked of the wheels
    WheelCommand wheels_;  // what they did during the last stretch
    bool inContact_ = false;
    bool docked_ = false;
    bool infraredReporting_ = false;
    bool infraredLastSeen_ = false;  // the last infrared report said the ball was in view
    double nextInfraredAt_ = 0.0;
    bool imuReporting_ = false;
    double nextImuAt_ = 0.0;
    std::uint8_t volume_ = kDefaultVolume;
    std::array<Led, kLedCount> leds_{};
    std::array<PidGains, 256> pid_;
};

}  // namespace sim
