#pragma once

#include <cstdint>
#include <optional>

#include "sim/Outbox.h"
#include "sim/Room.h"

namespace sim {

// Speed and direction values for the wheels, -100..100.
struct WheelCommand {
    int speed = 0;
    int direction = 0;
    friend constexpr bool operator==(WheelCommand, WheelCommand) = default;
};

// The toy's modes of its own: chasing its ball by itself, guarding its dock, and the high
// alert while a guard alarm sounds. Reports every start and stop of a mode, except that a
// chase ends silently when it gives up or the app takes the toy back (a stopped chase tells
// the app the ball was reached).
class SpecialModes {
  public:
    static constexpr double kChaseGiveUpSeconds = 10.0;
    static constexpr double kChaseReachMetres = kToyRadius + kBallRadius + 0.03;
    static constexpr int kChaseSpeed = 60;       // ball straight ahead
    static constexpr int kChaseCreepSpeed = 15;  // ball to one side
    static constexpr int kChaseTurn = 50;        // turning toward it
    static constexpr int kChaseSearchTurn = 60;  // spinning where it was last seen
    // A chase also starts for a ball lost from view this recently: the app hands the toy over
    // a report or two after the sighting, while the toy may have turned on.
    static constexpr double kChaseMemorySeconds = 0.5;
    // Stuck against furniture or a wall, the toy backs away turning for this long.
    static constexpr double kChaseBackOffSeconds = 0.6;
    static constexpr int kChaseBackOffSpeed = -30;
    static constexpr int kChaseBackOffTurn = 60;
    static constexpr double kAlarmSeconds = 5.0;

    explicit SpecialModes(Outbox& outbox) : out_(outbox) {}

    // ---- Chase
    // Remembers when and on which side the receivers last saw the ball.
    void Watch(const Room& room, double now);
    // Starts a chase if the ball is in view or was just now; false otherwise.
    bool StartChase(const Room& room, double now);
    void EndChase() { chasing_ = false; }
    bool chasing() const { return chasing_; }
    // Steers toward the ball by what the receivers see; call before each stretch of driving.
    WheelCommand ChaseWheels(const Room& room, double now);
    // Ends the chase with its report once the ball is reached; a blocked stretch starts a
    // back-off.
    void AfterDriving(const Room& room, const MoveResult& moved, double now);

    // ---- Guard mode
    // Guarding needs the dock; asking away from it reports guard mode stopped.
    void SetGuardMode(bool on, bool docked);
    void Undocked();
    // Someone came close: the alarm sounds if the toy is guarding.
    void Intruder(double now);
    bool guarding() const { return guarding_; }
    bool alarmSounding() const { return alarmEndsAt_.has_value(); }
    bool highAlert() const { return alarmSounding(); }

    // Ends the alarm and gives up a hopeless chase when their time comes.
    void Advance(double now);
    double NextDeadline() const;
    // Answers a query; false for a byte that is no mode.
    bool ReportState(std::uint8_t mode);
    // Everything stops without a word (power off).
    void Reset();

  private:
    void Report(std::uint8_t mode, bool started);
    void StopGuarding();
    void EndAlarm();

    Outbox& out_;
    bool chasing_ = false;
    std::optional<double> lastSighting_;
    bool lastSeenLeft_ = true;
    bool lastSeenAhead_ = false;  // both receivers saw it at the last sighting
    double backOffUntil_ = 0.0;
    bool guarding_ = false;
    std::optional<double> alarmEndsAt_;
};

}  // namespace sim
