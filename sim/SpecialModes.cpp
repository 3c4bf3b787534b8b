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

void SpecialModes::Watch(const Room& room, double now) {
    const bool left = room.Sees(Receiver::Left);
    const bool right = room.Sees(Receiver::Right);
    if (!left && !right) return;
    lastSighting_ = now;
    lastSeenAhead_ = left && right;
    // Seen by both, the ball is straight ahead and the side stays as it was.
    if (left != right) lastSeenLeft_ = left;
}

bool SpecialModes::StartChase(const Room& room, double now) {
    Watch(room, now);
    if (!lastSighting_ || now - *lastSighting_ > kChaseMemorySeconds + kTimeEpsilon) return false;
    chasing_ = true;
    backOffUntil_ = now;
    Report(Byte(SpecialMode::CHASE), true);
    return true;
}

WheelCommand SpecialModes::ChaseWheels(const Room& room, double now) {
    Watch(room, now);
    if (now < backOffUntil_) {
        // Negative directions turn the toy to its left: it backs away turning from the side
        // where it last saw the ball, so it comes at it again from another angle.
        return {kChaseBackOffSpeed, lastSeenLeft_ ? kChaseBackOffTurn : -kChaseBackOffTurn};
    }
    const bool left = room.Sees(Receiver::Left);
    const bool right = room.Sees(Receiver::Right);
    if (left && right) return {kChaseSpeed, 0};
    if (left) return {kChaseCreepSpeed, -kChaseTurn};
    if (right) return {kChaseCreepSpeed, kChaseTurn};
    // Lost straight ahead a moment ago: it is under the nose, so on to it.
    if (lastSeenAhead_ && lastSighting_ && now - *lastSighting_ <= kChaseMemorySeconds)
        return {kChaseCreepSpeed, 0};
    return {0, lastSeenLeft_ ? -kChaseSearchTurn : kChaseSearchTurn};
}

void SpecialModes::AfterDriving(const Room& room, const MoveResult& moved, double now) {
    if (!chasing_) return;
    if (room.DistanceToBall() <= kChaseReachMetres) {
        chasing_ = false;
        Report(Byte(SpecialMode::CHASE), false);
        return;
    }
    if (moved.blocked && now >= backOffUntil_) backOffUntil_ = now + kChaseBackOffSeconds;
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
    if (chasing_ && lastSighting_ && IsDue(*lastSighting_ + kChaseGiveUpSeconds, now)) {
        chasing_ = false;
        ToyLog("the chase gave up: no sight of the ball");
    }
}

double SpecialModes::NextDeadline() const {
    const double alarm = alarmEndsAt_ ? *alarmEndsAt_ : kNever;
    const double giveUp = chasing_ && lastSighting_ ? *lastSighting_ + kChaseGiveUpSeconds : kNever;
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
    lastSighting_.reset();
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
