/*
 * Plays the toy's side of the link: it decodes the app's packets, keeps the toy's state and sends
 * answers and reports through out_. Receive hands a decoded command to CommandHandlers and then
 * calls Advance, which runs whatever has fallen due; Drive moves the toy through a stretch of
 * time. The handlers take the time from now_, so an entry point sets it before acting.
 * NextDeadline tells the caller when Advance is next needed. Switched off, the toy ignores packets
 * and has no deadlines, but its battery still runs.
 */
#include "sim/Firmware.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "protocol/BLECodes.h"
#include "protocol/HLS.h"
#include "sim/Clock.h"
#include "sim/ToyLog.h"
#include "sim/ToyMessagesOut.h"

namespace sim {

namespace {

using kelvan::BLECodes::AppModeSignalCodes;
using kelvan::BLECodes::AuthenticationRequestType;
using kelvan::BLECodes::SequenceType;

// The third app-mode signal besides keep-alive and disconnect: switch off.
constexpr std::uint16_t kPowerDownSignal = 145;
// Raw motion-sensor scale: one g, and the turn rate per degree per second.
constexpr int kRawOneG = 4096;
constexpr double kRawPerDegreePerSecond = 16.0;

int ClampDrive(int value) {
    return std::clamp(value, -100, 100);
}

// Clamps before narrowing, so a value out of range sticks at the limit instead of wrapping to the
// other sign. The result is the two's complement pattern: -4096 becomes 0xF000.
std::uint16_t Raw(int value) {
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(value, -32768, 32767)));
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kShown = 24;
    std::string text;
    // Room for two hex digits, the space and the terminator.
    char digits[4];
    for (std::size_t i = 0; i < bytes.size() && i < kShown; ++i) {
        std::snprintf(digits, sizeof digits, "%02X ", bytes[i]);
        text += digits;
    }
    // Only the first 24 bytes are written out, and the dots show that more followed. Without them
    // the text ends in a space, which the next line takes off.
    if (bytes.size() > kShown) text += "...";
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string Word(std::uint16_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", word);
    return text;
}

}  // namespace

// -------------------------------------------------------------------------------- Commands

// One handler per command, kept out of the header.
struct Firmware::CommandHandlers {
    // The struct is made for one packet and works directly on the firmware's private state.
    // std::visit needs an overload for each command type, so a new type without a handler does not
    // compile.
    Firmware& f;

    void operator()(const cmd::SetRawImuReporting& c) const {
        // Only a change from off to on starts the beat, one period from now. Repeating the command
        // while reports run must not push the next one back.
        if (c.on && !f.imuReporting_) f.nextImuAt_ = f.now_ + kReportPeriodSeconds;
        f.imuReporting_ = c.on;
    }

    void operator()(const cmd::RequestGestureState&) const {
        const GestureBytes g = f.gestures_.current();
        f.out_.Send(out::GestureState(g.byte1, g.byte2));
    }

    void operator()(const cmd::RequestButtonState&) const {
        f.out_.Send(out::ButtonState(f.ButtonBits()));
    }

    void operator()(const cmd::Authenticate& c) const {
        switch (static_cast<AuthenticationRequestType>(c.request)) {
            case AuthenticationRequestType::CHECK_IF_ALREADY_AUTHENTICATED:
                f.out_.Send(out::AuthenticationStatus(f.auth_.Check(c.phone)));
                return;
            case AuthenticationRequestType::REQUEST_AUTHENTICATION:
                // No answer means the request is now waiting. The reply is then sent by
                // PressPairingButton when the button is pressed, or by Advance as a refusal when
                // time runs out.
                if (auto answer = f.auth_.Request(c.phone, f.now_))
                    f.out_.Send(out::AuthenticationStatus(*answer));
                else
                    ToyLog("waits for its pairing button");
                return;
        }
        ToyLog("ignored an authentication request of kind " + std::to_string(c.request));
    }

    void operator()(const cmd::SetInfraredReporting& c) const {
        // Starting afresh also forgets the last sighting, otherwise the first report could
        // announce the loss of a ball seen before reporting was switched off.
        if (c.on && !f.infraredReporting_) {
            f.nextInfraredAt_ = f.now_ + kReportPeriodSeconds;
            f.infraredLastSeen_ = false;
        }
        f.infraredReporting_ = c.on;
    }

    void operator()(const cmd::QuerySpecialMode& c) const {
        if (!f.modes_.ReportState(c.mode)) ToyLog("no special mode " + std::to_string(c.mode));
    }

    void operator()(const cmd::SetGuardMode& c) const {
        f.modes_.SetGuardMode(c.on, f.room_.isDocked());
    }

    void operator()(const cmd::DecrementSqueakLevel&) const {
        // At level 0 there is nothing to take off, and the check keeps the subtraction from going
        // below zero.
        if (f.store_.squeakLevel() > 0) f.store_.SetSqueakLevel(f.store_.squeakLevel() - 1);
    }

    void operator()(const cmd::SetSqueakLevel& c) const {
        // A level that is too high is logged but not refused: SetSqueakLevel stores the highest
        // level instead.
        if (c.level > kMaxSqueakLevel)
            ToyLog("squeak level " + std::to_string(c.level) + " is past the toy's highest");
        f.SetSqueakLevel(c.level);
    }

    void operator()(const cmd::GetSqueakLevel&) const {
        f.out_.Send(out::SqueakLevel(f.store_.squeakLevel()));
    }

    void operator()(const cmd::QueryDrivingSpeed&) const {
        f.out_.Send(out::DrivingSpeed(static_cast<std::int8_t>(f.wheels_.speed)));
    }

    void operator()(const cmd::QueryDrivingDirection&) const {
        f.out_.Send(out::DrivingDirection(static_cast<std::int8_t>(f.wheels_.direction)));
    }

    void operator()(const cmd::StartAudioPlaylist& c) const {
        if (f.players_.StartPlaylist(c.id, f.now_) != PlayRefusal::None)
            ToyLog("has no audio playlist " + std::to_string(c.id));
    }

    void operator()(const cmd::EnqueueSequenceWords& c) const {
        const std::size_t dropped = f.queue_.Enqueue(c.words, f.now_);
        if (dropped > 0)
            ToyLog("sequence queue full: " + std::to_string(dropped) + " words dropped");
    }

    void operator()(const cmd::StopSequenceQueue&) const { f.queue_.Clear(); }

    void operator()(const cmd::CheckSequenceQueueFreeSpace&) const {
        f.out_.Send(out::SequenceQueueFreeSpace(static_cast<std::uint8_t>(f.queue_.freeSpace())));
    }

    void operator()(const cmd::SetLeds& c) const {
        for (const cmd::LedTarget& led : c.leds) {
            // An index past the last LED is skipped with a log line, and the other LEDs in the
            // same command are still set.
            if (led.index < kLedCount)
                f.leds_[led.index] = {led.intensity, led.fade};
            else
                ToyLog("has no LED " + std::to_string(led.index));
        }
    }

    void operator()(const cmd::PlaySequence& c) const {
        switch (f.players_.Play(c.type, c.id, f.now_)) {
            case PlayRefusal::None:
                return;
            case PlayRefusal::UnknownId:
                ToyLog("has no sequence " + std::to_string(c.id));
                return;
            case PlayRefusal::UnsupportedType:
                ToyLog("does not play sequences of type " + std::to_string(c.type));
                return;
        }
    }

    void operator()(const cmd::StopSequence& c) const { f.players_.Stop(c.mask); }

    void operator()(const cmd::CheckToyVolume&) const { f.out_.Send(out::ToyVolume(f.volume_)); }

    void operator()(const cmd::SetToyVolume& c) const { f.volume_ = c.volume; }

    void operator()(const cmd::RequestBatteryLevel&) const {
        f.out_.Send(out::BatteryLevel(f.battery_.percent()));
    }

    void operator()(const cmd::RequestFirmwareVersion&) const {
        f.out_.Send(out::FirmwareVersion(kFirmwareVersion));
    }

    void operator()(const cmd::FactoryReset&) const {
        ToyLog("factory reset: forgets every phone");
        f.store_.Reset();
        // The volume and the PID gains are kept in the firmware and not in store_, so resetting
        // the store does not cover them.
        f.volume_ = kDefaultVolume;
        f.pid_.fill(kDefaultPid);
    }

    void operator()(const cmd::AppModeSignal& c) const {
        switch (c.signal) {
            case static_cast<std::uint16_t>(AppModeSignalCodes::APP_MODE_SIGNAL_KEEP_ALIVE):
                // Each keep-alive enters app mode again, which moves the end of app mode forward
                // and calls the toy back from a chase.
                f.EnterAppMode();
                return;
            case static_cast<std::uint16_t>(AppModeSignalCodes::APP_MODE_SIGNAL_DISCONNECT):
                // App mode ends first, which clears the app's wheel commands, and then the chase
                // starts. A chase already under way is left to run, not started over.
                f.LeaveAppMode("the app let go");
                if (!f.modes_.chasing()) f.modes_.StartChase(f.room_, f.now_);
                return;
            case kPowerDownSignal:
                f.PowerOff("the app asked");
                return;
        }
        ToyLog("ignored the app-mode signal " + std::to_string(c.signal));
    }

    void operator()(const cmd::SetDrivingDirection& c) const {
        if (f.AcceptsDriving()) f.remote_.direction = ClampDrive(c.direction);
    }

    void operator()(const cmd::SetDrivingSpeed& c) const {
        if (f.AcceptsDriving()) f.remote_.speed = ClampDrive(c.speed);
    }

    void operator()(const cmd::SetDrivingDistance&) const { ToyLog("does not drive by distance"); }

    void operator()(const cmd::SetDrivingSpeedAndDirection& c) const {
        if (!f.AcceptsDriving()) return;
        f.remote_ = {ClampDrive(c.speed), ClampDrive(c.direction)};
    }

    void operator()(const cmd::SetPidParameters& c) const { f.pid_[c.index] = {c.p, c.i, c.d}; }

    void operator()(const cmd::RequestPidParameters& c) const {
        const PidGains& gains = f.pid_[c.index];
        f.out_.Send(out::PidParameters(c.index, gains.p, gains.i, gains.d));
    }

    void operator()(const cmd::Unsupported& c) const {
        ToyLog("does not act on opcode " + std::to_string(c.opcode));
    }
};

// auth_ works on the same store, so room and store must both outlive the firmware. Taking docked_
// from the room means that the first Sense reports no change for a toy that starts in its dock.
Firmware::Firmware(Room& room, ToyStore& store) : room_(room), store_(store), auth_(store) {
    pid_.fill(kDefaultPid);
    docked_ = room_.isDocked();
}

// ------------------------------------------------------------------------------------ Link

void Firmware::OnConnected(double now) {
    SetTime(now);
    if (!powered_) return;
    connected_ = true;
    // Each connection gets its own boot log, but it is sent from SetNotificationsOn, since nobody
    // listens yet at this point.
    bootLogSent_ = false;
    // Connecting counts as the first keep-alive, so the app can drive at once and has the full
    // timeout to send the next one.
    EnterAppMode();
    players_.Play(static_cast<std::uint8_t>(SequenceType::HIGH_LEVEL),
                  kelvan::Id(kelvan::HLS::e_HLS_BLE_Connected_03), now);
}

void Firmware::OnDisconnected(double now) {
    SetTime(now);
    // PowerOff has already cleared connected_, so the disconnect that follows a switch-off finds
    // nothing left to do.
    if (!connected_) return;
    connected_ = false;
    out_.SetListening(false);
    LeaveAppMode("the link is gone");
    infraredReporting_ = false;
    imuReporting_ = false;
    auth_.Cancel();
}

void Firmware::SetNotificationsOn(bool on, double now) {
    SetTime(now);
    // Listening needs a link and a powered toy. Switching notifications off and on within one
    // connection does not repeat the boot log, as bootLogSent_ is only cleared by OnConnected.
    out_.SetListening(on && connected_ && powered_);
    if (out_.listening() && !bootLogSent_) SendBootLog();
}

void Firmware::Receive(std::span<const std::uint8_t> packet, double now) {
    SetTime(now);
    if (!powered_) return;
    cmd::Reading reading = cmd::ReadToyCommand(packet);
    if (!reading.command) {
        ToyLog("ignored the packet " + Hex(packet) + ": " + reading.problem);
        return;
    }
    std::visit(CommandHandlers{*this}, *reading.command);
    // A command may make something due at once (a zero-length sequence, a queued word).
    Advance(now);
}

// ------------------------------------------------------------------------------------ Time

void Firmware::Advance(double now) {
    SetTime(now);
    if (!powered_) return;
    // Checked first, so that an expired app mode has dropped its wheel commands before the rest of
    // this call runs.
    if (inAppMode_ && IsDue(appModeEndsAt_, now)) LeaveAppMode("no keep-alive for 5 s");
    for (const PlayingSequence& ended : players_.FinishDue(now))
        out_.Send(out::SequenceEnded(ended.type, ended.id));
    // Several words can be due at the same moment, so the queue is asked until it has no more for
    // now.
    while (auto word = queue_.Next(now))
        RunWord(*word);
    if (auto answer = auth_.Advance(now)) out_.Send(out::AuthenticationStatus(*answer));
    modes_.Advance(now);
    SendPeriodicReports();
    Sense();
}

// Takes the earliest of the deadlines that count at present; the report times are stale while
// their reports are off and are left out. Dock and gesture changes have no deadline here: Sense
// notices them when Advance next runs.
double Firmware::NextDeadline() const {
    if (!powered_) return kNever;
    double next = std::min({players_.NextDeadline(), queue_.NextDeadline(), auth_.NextDeadline(),
                            modes_.NextDeadline()});
    if (inAppMode_) next = std::min(next, appModeEndsAt_);
    if (infraredReporting_) next = std::min(next, nextInfraredAt_);
    if (imuReporting_) next = std::min(next, nextImuAt_);
    return next;
}

// Moves the toy from one time to the other with wheel values picked once at the start, so a change
// that falls inside the step takes effect only in the next one. A step that is zero, negative or
// NaN does nothing.
void Firmware::Drive(double from, double to) {
    const double seconds = to - from;
    if (!(seconds > 0.0)) return;
    // A toy that is off stands still, yet its battery goes on draining at the idle rate, or
    // charges in the dock.
    if (!powered_) {
        wheels_ = {};
        inContact_ = false;
        battery_.Run(seconds, 0.0, room_.isDocked());
        return;
    }
    wheels_ = modes_.chasing() ? modes_.ChaseWheels(room_, from) : remote_;
    const MoveResult moved = room_.Drive(seconds, wheels_.speed, wheels_.direction);
    // A chase deals with its own bumps (it backs off); the app hears of none.
    inContact_ = moved.inContact() && !modes_.chasing();
    // The stronger of the two inputs counts: speed 40 with direction -70 gives an effort of 0.7.
    const double effort = std::max(std::abs(wheels_.speed), std::abs(wheels_.direction)) / 100.0;
    battery_.Run(seconds, effort, room_.isDocked());
    // The clock moves to the end of the step before the modes react and before a possible
    // switch-off is logged.
    SetTime(to);
    modes_.AfterDriving(room_, moved, to);
    // In the dock an empty battery is charging, so the toy stays on there.
    if (battery_.empty() && !room_.isDocked()) PowerOff("the battery is empty");
}

// --------------------------------------------------------------------------- Child's side

void Firmware::PressPairingButton(double now) {
    SetTime(now);
    if (!powered_) return;
    // With no request waiting there is nothing to send, but auth_ remembers the press for one that
    // comes soon after.
    if (auto answer = auth_.PressButton(now)) out_.Send(out::AuthenticationStatus(*answer));
}

void Firmware::Intruder(double now) {
    SetTime(now);
    if (powered_) modes_.Intruder(now);
}

void Firmware::SetSqueakLevel(std::uint8_t level) {
    store_.SetSqueakLevel(std::min(level, kMaxSqueakLevel));
}

// Clears the link, the modes and whatever is playing or queued, so that PowerOn starts from rest.
// Volume, PID gains, battery charge and the store are not touched. App mode is cleared directly
// instead of through LeaveAppMode, which would log a second line.
void Firmware::PowerOff(std::string_view reason) {
    if (!powered_) return;
    ToyLog("switches off: " + std::string(reason));
    powered_ = false;
    connected_ = false;
    out_.SetListening(false);
    players_.StopAll();
    queue_.Clear();
    modes_.Reset();
    auth_.Cancel();
    inAppMode_ = false;
    remote_ = {};
    wheels_ = {};
    infraredReporting_ = false;
    imuReporting_ = false;
    leds_.fill({});
}

void Firmware::PowerOn() {
    if (powered_) return;
    ToyLog("switches on");
    powered_ = true;
    // Read again because the toy may have been moved while off, and that should not be reported as
    // a change. The link stays down until OnConnected is called.
    docked_ = room_.isDocked();
}

// ----------------------------------------------------------------------------------- Inner

void Firmware::SetTime(double now) {
    // now_ and the clock of out_ are set together, so that the two do not drift apart.
    now_ = now;
    out_.SetTime(now);
}

void Firmware::EnterAppMode() {
    if (modes_.chasing()) {
        modes_.EndChase();
        ToyLog("the app takes the toy back from its chase");
    }
    inAppMode_ = true;
    appModeEndsAt_ = now_ + kAppModeTimeoutSeconds;
    // Lets the next spell outside app mode log its first refused driving command again.
    drivingRefusalLogged_ = false;
}

void Firmware::LeaveAppMode(std::string_view reason) {
    if (inAppMode_) ToyLog("leaves app mode: " + std::string(reason));
    inAppMode_ = false;
    // Cleared even when app mode was already over, because a queued word can set a speed outside
    // it.
    remote_ = {};
}

// Tells whether a driving command may act, and logs only the first refusal since app mode was last
// entered, so a stream of commands does not flood the log.
bool Firmware::AcceptsDriving() {
    if (inAppMode_) return true;
    if (!drivingRefusalLogged_) ToyLog("ignores driving commands outside app mode");
    drivingRefusalLogged_ = true;
    return false;
}

void Firmware::RunWord(std::uint16_t word) {
    using kelvan::BLECodes::DRIVING_SPEED_MASK;
    using kelvan::BLECodes::SET_DRIVING_SPEED;
    if (word == kNoseForwardWord) return;  // the nose has no place in the room model
    if ((word & ~DRIVING_SPEED_MASK) == SET_DRIVING_SPEED) {
        // The masked bits are read as a signed byte: 0xCE is 206 unsigned and -50 here. Values
        // below -100 are clamped.
        remote_.speed = ClampDrive(static_cast<std::int8_t>(word & DRIVING_SPEED_MASK));
        // Speed zero stops both wheels, so the toy does not keep turning on the spot.
        if (remote_.speed == 0) remote_.direction = 0;
        return;
    }
    ToyLog("does not know the sequence word " + Word(word));
}

void Firmware::SendPeriodicReports() {
    // Reports keep their 10 Hz beat; a clock that jumped far ahead gets one, not a backlog.
    // Like a real receiver pair, the toy reports only while it sees the ball, and once more
    // with nothing seen when it loses sight of it.
    if (infraredReporting_ && IsDue(nextInfraredAt_, now_)) {
        const bool left = room_.Sees(Receiver::Left);
        const bool right = room_.Sees(Receiver::Right);
        const bool seen = left || right;
        if (seen || infraredLastSeen_) out_.Send(out::InfraredState(left, right));
        infraredLastSeen_ = seen;
        // Due at 2.0 and run on time, the next report moves to 2.1. Run at 7.0 instead, it moves
        // to 7.0, and the beats missed in between are dropped.
        nextInfraredAt_ = std::max(nextInfraredAt_ + kReportPeriodSeconds, now_);
    }
    if (imuReporting_ && IsDue(nextImuAt_, now_)) {
        out::ImuSample sample;
        sample.timestampMs = static_cast<std::uint32_t>(now_ * 1000.0);
        // The sample shows gravity alone, as one g on the axis that fits the posture; speeding up
        // or braking adds nothing.
        switch (room_.posture()) {
            case Posture::Upright:
                sample.accel[2] = Raw(kRawOneG);
                break;
            case Posture::OnSide:
                sample.accel[1] = Raw(kRawOneG);
                break;
            case Posture::OnBack:
                sample.accel[0] = Raw(-kRawOneG);
                break;
            case Posture::OnNose:
                sample.accel[0] = Raw(kRawOneG);
                break;
        }
        // Uses the wheels as last driven, so turns made in a chase show up too. The sign is
        // reversed: direction 50 gives minus half the full turn rate, and -90 degrees per second
        // becomes -1440 raw.
        const double turn = -wheels_.direction / 100.0 * kFullTurnDegreesPerSecond;
        sample.gyro[2] = Raw(static_cast<int>(turn * kRawPerDegreePerSecond));
        out_.Send(out::RawImuData(sample));
        nextImuAt_ = std::max(nextImuAt_ + kReportPeriodSeconds, now_);
    }
}

// Compares the room with what was last reported and sends only changes. The contact flag comes
// from the latest Drive, so a bump is reported by the Advance after it.
void Firmware::Sense() {
    modes_.Watch(room_, now_);
    if (auto changed = gestures_.Update(room_, inContact_))
        out_.Send(out::GestureState(changed->byte1, changed->byte2));
    const bool docked = room_.isDocked();
    if (docked == docked_) return;
    // Remembered before sending, so one docking gives one message. Only leaving the dock is passed
    // on to the modes.
    docked_ = docked;
    out_.Send(out::ButtonState(ButtonBits()));
    if (!docked) modes_.Undocked();
}

void Firmware::SendBootLog() {
    bootLogSent_ = true;
    const std::string text = "Kelvan virtual toy, firmware " + std::to_string(kFirmwareVersion) +
                             ", battery " + std::to_string(battery_.percent()) + "%, squeak " +
                             std::to_string(store_.squeakLevel());
    // The text is split into chunks, each sent as a log message of its own.
    for (Bytes& chunk : out::TextChunks(kelvan::BLECodes::toy2AppOpcodes::LOG_STRING, text))
        out_.Send(std::move(chunk));
}

std::uint16_t Firmware::ButtonBits() const {
    return room_.isDocked() ? kDockedBit : 0;
}

}  // namespace sim
