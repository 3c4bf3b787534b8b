#include "sim/SpecialModes.h"

#include <algorithm>

#include "protocol/BLECodes.h"
#include "sim/Clock.h"
#include "sim/ToyLog.h"
#include "sim/ToyMessagesOut.h"

namespace sim {

namespace {

using kelvan::BLECodes::GuardModeAlarmState;
using kelvan::BLECodes::SpecialMode;
using kelvan::BLECodes::SpecialModeState;

constexpr std::uint8_t Byte(SpecialMode mode) {
    return static_cast<std::uint8_t>(mode);
}

}  // namespace

bool SpecialModes::StartChase(const Room& room, double now) {
    const bool left = room.Sees(Receiver::Left);
    const bool right = room.Sees(Receiver::Right);
    if (!left && !right) return false;
    chasing_ = true;
    lastSighting_ = now;
    lastSeenLeft_ = left;
    Report(Byte(SpecialMode::CHASE), true);
    return true;
}

WheelCommand SpecialModes::ChaseWheels(const Room& room, double now) {
    const bool left = room.Sees(Receiver::Left);
    const bool right = room.Sees(Receiver::Right);
    if (left || right) lastSighting_ = now;
    if (left && right) return {kChaseSpeed, 0};
    // Negative directions turn the toy to its left.
    if (left) {
        lastSeenLeft_ = true;
        return {kChaseCreepSpeed, -kChaseTurn};
    }
    if (right) {
        lastSeenLeft_ = false;
        return {kChaseCreepSpeed, kChaseTurn};
    }
    return {0, lastSeenLeft_ ? -kChaseSearchTurn : kChaseSearchTurn};
}

void SpecialModes::AfterDriving(const Room& room) {
    if (!chasing_ || room.DistanceToBall() > kChaseReachMetres) return;
    chasing_ = false;
    Report(Byte(SpecialMode::CHASE), false);
}

void SpecialModes::SetGuardMode(bool on, bool docked) {
    if (!on) {
        StopGuarding();
        return;
    }
    if (!docked) {
        ToyLog("guard mode needs the dock");
        Report(Byte(SpecialMode::GUARD_MODE), false);
        return;
    }
    guarding_ = true;
    Report(Byte(SpecialMode::GUARD_MODE), true);
}

void SpecialModes::Undocked() {
    if (guarding_) StopGuarding();
}

void SpecialModes::Intruder(double now) {
    if (!guarding_) {
        ToyLog("an intruder, but the toy is not guarding");
        return;
    }
    if (alarmEndsAt_) return;
    alarmEndsAt_ = now + kAlarmSeconds;
    out_.Send(out::GuardModeAlarm(GuardModeAlarmState::SOUNDING));
    Report(Byte(SpecialMode::HIGH_ALERT), true);
}

void SpecialModes::Advance(double now) {
    if (alarmEndsAt_ && IsDue(*alarmEndsAt_, now)) EndAlarm();
    if (chasing_ && IsDue(lastSighting_ + kChaseGiveUpSeconds, now)) {
        chasing_ = false;
        ToyLog("the chase gave up: no sight of the ball");
    }
}

double SpecialModes::NextDeadline() const {
    const double alarm = alarmEndsAt_ ? *alarmEndsAt_ : kNever;
    const double giveUp = chasing_ ? lastSighting_ + kChaseGiveUpSeconds : kNever;
    return std::min(alarm, giveUp);
}

bool SpecialModes::ReportState(std::uint8_t mode) {
    switch (static_cast<SpecialMode>(mode)) {
        case SpecialMode::CHASE:
            Report(mode, chasing_);
            return true;
        case SpecialMode::HIGH_ALERT:
            Report(mode, highAlert());
            return true;
        case SpecialMode::GUARD_MODE:
            Report(mode, guarding_);
            return true;
    }
    return false;
}

void SpecialModes::Reset() {
    chasing_ = false;
    guarding_ = false;
    alarmEndsAt_.reset();
}

void SpecialModes::Report(std::uint8_t mode, bool started) {
    out_.Send(
        out::SpecialModeReport(static_cast<SpecialMode>(mode),
                               started ? SpecialModeState::STARTED : SpecialModeState::STOPPED));
}

void SpecialModes::StopGuarding() {
    if (alarmEndsAt_) EndAlarm();
    guarding_ = false;
    Report(Byte(SpecialMode::GUARD_MODE), false);
}

void SpecialModes::EndAlarm() {
    alarmEndsAt_.reset();
    out_.Send(out::GuardModeAlarm(GuardModeAlarmState::COMPLETED));
    Report(Byte(SpecialMode::HIGH_ALERT), false);
}

}  // namespace sim
