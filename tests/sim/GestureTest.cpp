/*
 * Puts a simulated toy through bumps, falls and lifts and checks the gesture reports it sends
 * back. A test acts on the toy through control() or through command packets, then runs simulated
 * time or collects, and compares the whole list of reports, so a repeated or extra report fails it
 * just as a missing one does. The fixture connects, places the toy and empties the received list
 * first, so that what is compared comes from the test body alone.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/sim/ToyHarness.h"

namespace {

using namespace simtest;
using sim::Posture;

// Gesture byte 1 bits.
constexpr std::uint8_t kOnNose = 0x02;
constexpr std::uint8_t kOnBack = 0x04;
constexpr std::uint8_t kUpright = 0x08;
constexpr std::uint8_t kOnSide = 0x20;
constexpr std::uint8_t kHitObject = 0x40;
// Gesture byte 2 bits.
constexpr std::uint8_t kSetDown = 0x01;
constexpr std::uint8_t kPickedUp = 0x02;

class Gestures : public ::testing::Test {
  protected:
    void SetUp() override {
        toy.Connect();
        // Half a metre from the right-hand wall of the 4 m wide default room, with heading 0
        // pointing straight at it; the wall test needs no steering.
        toy.control().PlaceToy({{3.5, 1.5}, 0.0});
        toy.Run(0.1);
        toy.received.clear();
    }

    std::vector<Bytes> Reports() const {
        std::vector<Bytes> reports;
        for (const auto& m : toy.Messages(Op::INDICATE_GESTURE_STATE))
            reports.push_back(m.bytes);
        return reports;
    }

    ToyHarness toy;
};

TEST_F(Gestures, DrivingIntoAWallReportsOneHitAndItsEndWhenTheToyBacksOff) {
    toy.Send({80, 141});
    toy.Send({131, 50, 0, 0, 0, 0});
    toy.Run(2.0);
    // Byte 0 is the opcode 2, byte 1 holds the lasting state and byte 2 the pick-up and set-down
    // events. Here byte 1 is 0x08 | 0x40 = 0x48.
    EXPECT_EQ(Reports(), (std::vector<Bytes>{{2, kUpright | kHitObject, 0}}));
    // A negative speed travels as its two's complement byte: -50 becomes 206.
    toy.Send({131, static_cast<std::uint8_t>(-50), 0, 0, 0, 0});
    toy.Run(0.5);
    EXPECT_EQ(Reports(), (std::vector<Bytes>{{2, kUpright | kHitObject, 0}, {2, kUpright, 0}}));
}

// Whatever the toy runs into, it reports the knock once, and its end once it is free again.
TEST_F(Gestures, EachBumpIntoFurnitureOrTheBallIsReportedOnceAndThenCleared) {
    struct Case {
        const char* what;
        sim::Pose start;
        sim::Vec2 ball;
    };
    const sim::Obstacle& box = sim::DefaultFurniture()[1];
    // The furniture run starts 0.4 m left of the box and level with its centre, with the ball put
    // far away so that it cannot be the thing hit. In the second run the ball lies 0.5 m straight
    // ahead.
    for (const Case& c : {Case{"furniture", {{box.min.x - 0.4, box.Centre().y}, 0.0}, {0.3, 2.9}},
                          Case{"the ball", {{1.0, 1.5}, 0.0}, {1.5, 1.5}}}) {
        // A harness of its own for each case keeps the position and hit state of one run out of
        // the next.
        ToyHarness fresh;
        fresh.Connect();
        fresh.control().PlaceToy(c.start);
        fresh.control().MoveBall(c.ball);
        fresh.Run(0.1);
        fresh.received.clear();
        fresh.Send({80, 141});
        fresh.Send({131, 60, 0, 0, 0, 0});
        fresh.Run(1.5);
        fresh.Send({131, static_cast<std::uint8_t>(-60), 0, 0, 0, 0});
        fresh.Run(0.5);
        std::vector<Bytes> reports;
        for (const auto& m : fresh.Messages(Op::INDICATE_GESTURE_STATE))
            reports.push_back(m.bytes);
        EXPECT_EQ(reports, (std::vector<Bytes>{{2, kUpright | kHitObject, 0}, {2, kUpright, 0}}))
            << c.what;
    }
}

TEST_F(Gestures, PickingUpAndPuttingDownAreReported) {
    toy.control().PickUp();
    toy.control().PutDown();
    // No simulated time is run here: both changes must be there to collect at once.
    toy.Collect();
    EXPECT_EQ(Reports(), (std::vector<Bytes>{{2, kUpright, kPickedUp}, {2, kUpright, kSetDown}}));
}

// One way to fall over; bit is the whole of byte 1 expected while the toy lies like that, so the
// upright bit has to be gone.
struct Fall {
    const char* what;
    Posture posture;
    std::uint8_t bit;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fall;
// without it a failure prints the raw bytes of the parameter.
void PrintTo(const Fall& c, std::ostream* os) {
    *os << c.what;
}

// Gestures already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Falls : public Gestures, public ::testing::WithParamInterface<Fall> {};

TEST_P(Falls, KnockingOverReportsTheSideItLiesOnAndSettingUprightReportsUpright) {
    toy.control().KnockOver(GetParam().posture);
    toy.control().SetUpright();
    toy.Collect();
    EXPECT_EQ(Reports(), (std::vector<Bytes>{{2, GetParam().bit, 0}, {2, kUpright, 0}}));
}

INSTANTIATE_TEST_SUITE_P(Postures, Falls,
                         ::testing::Values(Fall{"OnSide", Posture::OnSide, kOnSide},
                                           Fall{"OnBack", Posture::OnBack, kOnBack},
                                           Fall{"OnNose", Posture::OnNose, kOnNose}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Gestures, NothingIsReportedWhileNothingChanges) {
    toy.Run(3.0);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(Gestures, ARequestIsAnsweredWithTheCurrentState) {
    toy.control().KnockOver(Posture::OnBack);
    toy.Send({2});
    toy.Run(0.1);
    // Two equal reports are right: the first comes from the fall, the second answers the request
    // packet {2}.
    EXPECT_EQ(Reports(), (std::vector<Bytes>{{2, kOnBack, 0}, {2, kOnBack, 0}}));
}

TEST_F(Gestures, AToyDroppedOntoItsSideWasNotSetDown) {
    toy.control().PickUp();
    toy.control().KnockOver(Posture::OnSide);
    toy.Collect();
    // The fall ends the picked-up state, so byte 2 goes back to 0 without kSetDown ever showing.
    EXPECT_EQ(Reports(), (std::vector<Bytes>{{2, kUpright, kPickedUp}, {2, kOnSide, 0}}));
}

}  // namespace
