/*
 * Checks how the simulated toy obeys drive commands and what stops it when the app falls silent.
 * Two separate limits are covered: a stop waiting in the toy's queue, which the app must keep
 * replacing, and the loss of app mode five seconds after the last keep-alive. DrivingApp plays the
 * app on the same ToyHarness the tests read from, so its Run moves the world along too. Tests
 * clear its two flags to let one limit or the other take effect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/sim/ToyHarness.h"

namespace {

using namespace simtest;

const Bytes kKeepAlive{80, 141};
const Bytes kStopAll{24, 0x27};
const Bytes kStopQueue{18};
const Bytes kNoseForwardThenStop{17, 0x00, 0x8C, 0xE8, 0x13, 0x00, 0xDC};

// Negative values travel as two's complement bytes, so a speed of -10 goes out as 0xF6.
Bytes Drive(std::int8_t speed, std::int8_t direction) {
    return {131, static_cast<std::uint8_t>(speed), 0, 0, 0, static_cast<std::uint8_t>(direction)};
}

// The app's side of driving: the drive command once, keep-alives every 2 s and, while
// `refreshing`, the stop-queue refresh every 0.75 s (stop all, 0.1 s, stop the queue, 0.1 s,
// enqueue nose forward, 1 s delay, stop).
class DrivingApp {
  public:
    explicit DrivingApp(ToyHarness& toy) : toy_(toy) {}

    bool keepingAlive = true;
    bool refreshing = true;
    double lastEnqueueArrival = -1.0;

    void Frame() {
        const double now = toy_.world.now();
        if (!started_) {
            started_ = true;
            nextKeepAlive_ = nextRefresh_ = now;
        }
        if (keepingAlive && now + 1e-9 >= nextKeepAlive_) {
            toy_.Send(kKeepAlive);
            // Adding to the due time rather than to now keeps the rounding to whole frames from
            // piling up into drift.
            nextKeepAlive_ += 2.0;
        }
        if (refreshing && now + 1e-9 >= nextRefresh_) {
            refreshStep_ = 0;
            refreshAt_ = now;
            nextRefresh_ += 0.75;
        }
        // Steps 0, 1 and 2 send 0, 0.1 and 0.2 s after the refresh began; 3 matches none of them
        // and means idle. Only the start looks at refreshing, so a sequence under way still
        // finishes after the flag is cleared. The next refresh begins about 0.55 s after an
        // enqueue (0.75 - 0.2), before the queued stop's one-second delay runs out.
        if (refreshStep_ == 0 && now + 1e-9 >= refreshAt_) Refresh(kStopAll);
        if (refreshStep_ == 1 && now + 1e-9 >= refreshAt_ + 0.1) Refresh(kStopQueue);
        if (refreshStep_ == 2 && now + 1e-9 >= refreshAt_ + 0.2) {
            Refresh(kNoseForwardThenStop);
            lastEnqueueArrival = now;  // packets sent now reach the toy at the next step's start
        }
        toy_.Run(ToyHarness::kFrame);
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / ToyHarness::kFrame + 0.5); ++i)
            Frame();
    }

  private:
    void Refresh(const Bytes& packet) {
        toy_.Send(packet);
        ++refreshStep_;
    }

    ToyHarness& toy_;
    bool started_ = false;
    double nextKeepAlive_ = 0.0;
    double nextRefresh_ = 0.0;
    double refreshAt_ = 0.0;
    int refreshStep_ = 3;
};

class Driving : public ::testing::Test {
  protected:
    void SetUp() override {
        toy.Connect();
        toy.control().PlaceToy({{0.5, 1.5}, 0.0});
    }

    double X() const { return toy.world.room().toy().position.x; }

    ToyHarness toy;
    DrivingApp app{toy};
};

TEST_F(Driving, TheToyKeepsDrivingWhileTheStopQueueIsRefreshed) {
    toy.Send(Drive(20, 0));
    app.Run(6.0);
    EXPECT_EQ(toy.world.firmware().wheels(), (sim::WheelCommand{20, 0}));
    EXPECT_NEAR(X(), 0.5 + 6.0 * 0.2 * sim::kFullSpeedMetresPerSecond, 0.01);
}

TEST_F(Driving, WhenTheAppGoesSilentTheToyStopsOneSecondAfterTheLastRefresh) {
    toy.Send(Drive(30, 10));
    app.Run(3.0);
    app.refreshing = false;
    app.keepingAlive = false;
    // Refreshes began at 0, 0.75, 1.5 and 2.25 s into the run, so the last enqueue went out at
    // about 2.45 s. The last keep-alive was at 2 s, which puts the end of app mode at 7 s: a stop
    // near 3.45 s can only come from the queue.
    const double lastRefresh = app.lastEnqueueArrival;
    ASSERT_GT(lastRefresh, 2.0);
    double stoppedAt = -1.0;
    toy.RunUntil(3.0, [&] {
        if (toy.world.firmware().wheels().speed != 0) return false;
        stoppedAt = toy.world.now();
        return true;
    });
    ASSERT_GE(stoppedAt, 0.0);
    // The stop comes at its exact time; the frame that shows it ends at most a frame later.
    EXPECT_LE(stoppedAt - lastRefresh, 1.0 + ToyHarness::kFrame + 1e-9);
    EXPECT_GE(stoppedAt - lastRefresh, 1.0 - 1e-9);
    const double x = X();
    toy.Run(1.0);
    EXPECT_EQ(X(), x);
    EXPECT_EQ(toy.world.firmware().wheels(), (sim::WheelCommand{0, 0}));
}

TEST_F(Driving, WithoutKeepAlivesForFiveSecondsTheToyLeavesAppModeAndStops) {
    app.refreshing = false;
    toy.Send(Drive(20, 0));
    app.Run(4.1);  // keep-alives 0, 2 and 4 s into the run
    app.keepingAlive = false;
    // This ends 8.9 s into the run, 4.9 s after the last keep-alive and just inside the limit; the
    // 0.3 s below takes it to 5.2 s, just past it. With refreshing off from the start, no queued
    // stop interferes.
    toy.Run(4.8);
    EXPECT_TRUE(toy.world.firmware().inAppMode());
    EXPECT_EQ(toy.world.firmware().wheels().speed, 20);
    toy.Run(0.3);
    EXPECT_FALSE(toy.world.firmware().inAppMode());
    const double x = X();
    toy.Run(1.0);
    EXPECT_EQ(X(), x);
}

TEST_F(Driving, OutsideAppModeDrivingCommandsAreIgnoredUntilAKeepAlive) {
    LogLines log;
    toy.Run(5.1);
    ASSERT_FALSE(toy.world.firmware().inAppMode());
    toy.Send(Drive(50, 0));
    toy.Run(0.5);
    EXPECT_EQ(toy.world.firmware().wheels(), (sim::WheelCommand{0, 0}));
    EXPECT_TRUE(log.Contains("ignores driving commands outside app mode"));
    toy.Send(kKeepAlive);
    toy.Send(Drive(50, 0));
    toy.Run(0.5);
    EXPECT_EQ(toy.world.firmware().wheels().speed, 50);
}

TEST_F(Driving, TheSingleCommandsSetSpeedAndDirectionApart) {
    toy.Send(kKeepAlive);
    toy.Send({129, static_cast<std::uint8_t>(-40)});
    toy.Send({128, 70});
    toy.Run(0.1);
    EXPECT_EQ(toy.world.firmware().wheels(), (sim::WheelCommand{-40, 70}));
}

TEST_F(Driving, ValuesBeyondAHundredAreTakenAsAHundred) {
    toy.Send(kKeepAlive);
    toy.Send(Drive(-128, 127));
    toy.Run(0.1);
    EXPECT_EQ(toy.world.firmware().wheels(), (sim::WheelCommand{-100, 100}));
}

TEST_F(Driving, AQueuedSpeedWordSetsTheSpeed) {
    toy.Send(kKeepAlive);
    // The first byte of the word is the speed, 0x28 being 40; the closing word of
    // kNoseForwardThenStop has 0 there.
    toy.Send({17, 0x28, 0xDC});
    toy.Run(0.1);
    EXPECT_EQ(toy.world.firmware().wheels().speed, 40);
}

TEST_F(Driving, SpeedAndDirectionAreReportedOnQuery) {
    toy.Send(kKeepAlive);
    toy.Send(Drive(-10, 33));
    toy.Run(0.1);
    toy.Send({14});
    toy.Send({15});
    toy.Run(0.1);
    EXPECT_EQ(toy.Last(Op::INDICATE_DRIVING_SPEED), (Bytes{14, 0xF6}));
    EXPECT_EQ(toy.Last(Op::INDICATE_DRIVING_DIRECTION), (Bytes{15, 33}));
}

TEST_F(Driving, QueueFreeSpaceIsReportedOnQuery) {
    // Two delays and a stop. The first delay is already running and no longer takes up room, so
    // two places are in use, not three.
    toy.Send({17, 0xE8, 0x13, 0xE8, 0x13, 0x00, 0xDC});
    toy.Send({19});
    toy.Run(0.1);
    EXPECT_EQ(toy.Last(Op::INDICATE_SEQUENCE_QUEUE_FREESPACE),
              (Bytes{19, static_cast<std::uint8_t>(sim::SequenceQueue::kCapacity - 2)}));
}

}  // namespace
