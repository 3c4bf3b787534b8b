#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/games/BallLogicFixture.h"

namespace {

using gamestest::BallLogicFixture;
using kelvan::GenericBallLogic;

struct RampCase {
    int base, amount, min, max, expected;
};

TEST(AddAndCap, AddsAsASignedByteThenHoldsToMaxThenMin) {
    const std::vector<RampCase> cases = {
        {50, 20, -60, 60, 60}, {-50, -20, -60, 60, -60},   {5, -5, 0, 40, 0}, {10, 5, -60, 60, 15},
        {0, 0, -60, 60, 0},    {100, 100, -128, 127, -56},  // 200 wraps round as a signed byte
        {0, 0, 10, 5, 10},                                  // crossed limits: min is applied last
    };
    for (const RampCase& c : cases)
        EXPECT_EQ(GenericBallLogic::AddAndCap(
                      static_cast<std::int8_t>(c.base), static_cast<std::int8_t>(c.amount),
                      static_cast<std::int8_t>(c.min), static_cast<std::int8_t>(c.max)),
                  c.expected)
            << c.base << " + " << c.amount << " in " << c.min << ".." << c.max;
}

struct GestureCase {
    int bits;
    bool collision;
    bool pause;
};

TEST_F(BallLogicFixture, GestureBitsTellCollisionsFromPausesWithoutClearingThem) {
    const std::vector<GestureCase> cases = {
        {0x0200, false, true},   // picked up
        {0x0040, true, false},   // hit an object
        {0x0008, false, false},  // upright
        {0x0002, false, true},   // on its nose
        {0x0004, false, true},   // on its back
        {0x0010, false, true},   // upside down
        {0x0020, false, true},   // on its side
        {0x0100, false, false}, {0x0240, true, true}, {0, false, false},
    };
    for (const GestureCase& c : cases) {
        logic->gestureString = "None";
        link->CurrentGesture = c.bits;
        EXPECT_EQ(logic->CheckCollisionGesture(), c.collision) << c.bits;
        EXPECT_EQ(logic->CheckPauseGesture(), c.pause) << c.bits;
        const char* expected = c.pause ? "Pause" : c.collision ? "Collision" : "None";
        EXPECT_EQ(logic->gestureString, expected) << c.bits;
        EXPECT_EQ(link->CheckForGesture(), c.bits);
    }
}

TEST_F(BallLogicFixture, TheOneShotWaitEndsOnTheFrameItsTimeIsReachedAndStaysEnded) {
    logic->SetWaitForSequence(0.25f);
    std::vector<int> flags;
    for (int i = 0; i < 6; ++i)
        Frame([&] { flags.push_back(logic->CheckWaitSequenceEnded()); });
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(logic->AnimationTimer, 0.0f);

    // A new wait starts from nothing.
    logic->SetWaitForSequence(0.125f);
    flags.clear();
    for (int i = 0; i < 3; ++i)
        Frame([&] { flags.push_back(logic->CheckWaitSequenceEnded()); });
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 1}));
}

TEST_F(BallLogicFixture, NoWaitIsPendingOnceTheFlagIsSetByHand) {
    logic->SetWaitForSequence(3.0f);
    logic->AnimationFlag = 1;
    Frame([&] { EXPECT_EQ(logic->CheckWaitSequenceEnded(), 1); });
    EXPECT_EQ(logic->AnimationTimer, 0.0f);
}

TEST_F(BallLogicFixture, TheSeenBallWindowOpensAndCloses) {
    EXPECT_FALSE(logic->SeenBall_CheckWindow());
    logic->SeenBall_Enable();
    EXPECT_TRUE(logic->SeenBall_CheckWindow());
    logic->SeenBall_Disable();
    EXPECT_FALSE(logic->SeenBall_CheckWindow());
}

}  // namespace
