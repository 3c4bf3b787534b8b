/*
 * Checks when the toy reports what its two infrared receivers see of the ball, and what the
 * reports contain. Reporting has to be switched on with {5, 1}; from then on reports repeat while
 * the ball is in sight, one all-clear follows when it is lost, and then there is silence. The
 * tests move the toy or the ball between runs and count or compare the messages gathered so far.
 * The received list is not emptied in between, so later counts build on earlier ones.
 */
#include <gtest/gtest.h>

#include "tests/sim/ToyHarness.h"

namespace {

using namespace simtest;

// Byte 0 is the opcode, byte 1 belongs to the left receiver and byte 4 to the right one.
const Bytes kSeesBoth{5, 0x70, 0, 0, 0x70, 0, 0};
const Bytes kSeesNothing{5, 0, 0, 0, 0, 0, 0};

class Infrared : public ::testing::Test {
  protected:
    void SetUp() override {
        toy.Connect();
        toy.control().PlaceToy({{1.0, 1.5}, 0.0});
        toy.control().MoveBall({2.0, 1.5});
    }

    ToyHarness toy;
};

TEST_F(Infrared, ReportsComeTenTimesASecondOnceSwitchedOn) {
    toy.Run(1.0);
    EXPECT_TRUE(toy.Messages(Op::INDICATE_IR_STATE).empty());
    toy.Send({5, 1});
    // The run ends half a frame past the 2 s, so the count of 20 does not hang on rounding at the
    // boundary.
    toy.Run(2.0 + ToyHarness::kFrame / 2);
    const auto reports = toy.Messages(Op::INDICATE_IR_STATE);
    ASSERT_EQ(reports.size(), 20u);
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_NEAR(reports[i].time - reports[i - 1].time, 0.1, 1e-9);
}

TEST_F(Infrared, NothingIsReportedWhileTheBallIsOutOfSight) {
    toy.control().PlaceToy({{1.0, 1.5}, 180.0});
    toy.Send({5, 1});
    toy.Run(2.0);
    // A ball that was never seen cannot be lost, so not even an all-clear is sent.
    EXPECT_TRUE(toy.Messages(Op::INDICATE_IR_STATE).empty());
}

TEST_F(Infrared, LosingSightOfTheBallGivesOneAllClearAndThenSilence) {
    toy.Send({5, 1});
    toy.Run(1.0);
    const auto whileSeen = toy.Messages(Op::INDICATE_IR_STATE).size();
    toy.control().MoveBall({0.3, 0.3});  // behind the toy
    toy.Run(2.0);
    const auto reports = toy.Messages(Op::INDICATE_IR_STATE);
    ASSERT_EQ(reports.size(), whileSeen + 1);
    EXPECT_EQ(reports.back().bytes, kSeesNothing);
    // In sight again, the reports come back at their beat.
    toy.control().MoveBall({2.0, 1.5});
    toy.Run(1.0 + ToyHarness::kFrame / 2);
    // The total is made of the reports from the first second, one all-clear, and ten more for the
    // last second at 0.1 s apart.
    EXPECT_EQ(toy.Messages(Op::INDICATE_IR_STATE).size(), whileSeen + 1 + 10);
    EXPECT_EQ(toy.Last(Op::INDICATE_IR_STATE), kSeesBoth);
}

TEST_F(Infrared, SwitchingOffStopsTheReports) {
    toy.Send({5, 1});
    toy.Run(1.0);
    toy.Send({5, 0});
    // One frame lets the switch-off take effect before the count is taken.
    toy.Run(ToyHarness::kFrame);
    const auto before = toy.Messages(Op::INDICATE_IR_STATE).size();
    toy.Run(1.0);
    EXPECT_EQ(toy.Messages(Op::INDICATE_IR_STATE).size(), before);
}

TEST_F(Infrared, FacingTheBallBothReceiversSeeItAndFacingAwayNeither) {
    toy.Send({5, 1});
    toy.Run(0.5);
    EXPECT_EQ(toy.Last(Op::INDICATE_IR_STATE), kSeesBoth);
    toy.control().PlaceToy({{1.0, 1.5}, 180.0});
    toy.Run(0.5);
    EXPECT_EQ(toy.Last(Op::INDICATE_IR_STATE), kSeesNothing);
}

TEST_F(Infrared, TurningPastTheBallGoesFromOneReceiverThroughBothToTheOther) {
    toy.control().PlaceToy({{1.0, 1.5}, 40.0});  // the ball is 40 degrees to the right
    toy.Send({5, 1});
    toy.Send({80, 141});
    toy.Send({131, 0, 0, 0, 0, 30});  // turn right on the spot, 54 degrees a second
    // 1.6 s at 54 degrees a second is 86.4 degrees, so the heading goes from 40 to about -46 and
    // the ball ends up outside both receivers' view on the left.
    toy.Run(1.6);
    std::vector<Bytes> patterns;
    // Runs of equal reports are folded into one, which leaves the order of the patterns without
    // their number.
    for (const auto& report : toy.Messages(Op::INDICATE_IR_STATE))
        if (patterns.empty() || patterns.back() != report.bytes) patterns.push_back(report.bytes);
    const Bytes rightOnly{5, 0, 0, 0, 0x70, 0, 0};
    const Bytes leftOnly{5, 0x70, 0, 0, 0, 0, 0};
    EXPECT_EQ(patterns, (std::vector<Bytes>{rightOnly, kSeesBoth, leftOnly, kSeesNothing}));
}

}  // namespace
