/*
 * Checks how the simulated toy answers authentication packets: a check is answered at once, while
 * a request depends on the pairing button. A press in the last thirty seconds, or one made while
 * the request waits, accepts the phone; ten seconds without a press refuses it. The tests send
 * packets and press the button through the harness, let simulated time run, and read the collected
 * answers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/sim/ToyFolder.h"
#include "tests/sim/ToyHarness.h"

namespace {

using namespace simtest;

const Bytes kPhone{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
const Bytes kOtherPhone{0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54};
const Bytes kAccepted{4, 1};
const Bytes kRefused{4, 0};

// Byte 0 is 4, byte 1 the kind of request, and the phone's bytes follow. Check(kPhone) gives 04 00
// 01 23 45 67 89 AB.
Bytes Authentication(std::uint8_t request, const Bytes& phone) {
    Bytes packet(2 + phone.size());
    packet[0] = 4;
    packet[1] = request;
    std::copy(phone.begin(), phone.end(), packet.begin() + 2);
    return packet;
}

Bytes Check(const Bytes& phone) {
    return Authentication(0, phone);
}

Bytes Request(const Bytes& phone) {
    return Authentication(1, phone);
}

class Authenticating : public ::testing::Test {
  protected:
    void SetUp() override { toy.Connect(); }

    std::vector<sim::TimedPacket> Answers() const {
        return toy.Messages(Op::AUTHENTICATION_STATUS);
    }

    ToyHarness toy;
};

TEST_F(Authenticating, CheckAnswersZeroForAStrangerAndOneForAnAcceptedPhone) {
    toy.Send(Check(kPhone));
    toy.Run(0.1);
    EXPECT_EQ(toy.Last(Op::AUTHENTICATION_STATUS), kRefused);

    toy.control().PressPairingButton();
    toy.Send(Request(kPhone));
    toy.Send(Check(kPhone));
    toy.Send(Check(kOtherPhone));
    toy.Run(0.1);
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 4u);
    // Index 0 holds the refusal from before the press; the three packets sent afterwards are
    // answered in the order sent.
    EXPECT_EQ(answers[1].bytes, kAccepted);
    EXPECT_EQ(answers[2].bytes, kAccepted);
    EXPECT_EQ(answers[3].bytes, kRefused);
}

TEST_F(Authenticating, ARequestIsAcceptedTheMomentThePairingButtonIsPressed) {
    toy.Send(Request(kPhone));
    toy.Run(3.0);
    EXPECT_TRUE(Answers().empty());
    const double pressed = toy.world.now();
    toy.control().PressPairingButton();
    // No Run lies between the press and this reading, so the answer must carry the very time of
    // the press.
    toy.Collect();
    ASSERT_EQ(Answers().size(), 1u);
    EXPECT_EQ(Answers()[0].bytes, kAccepted);
    EXPECT_EQ(Answers()[0].time, pressed);
}

TEST_F(Authenticating, ARequestSoonAfterAPressIsAcceptedAtOnce) {
    toy.control().PressPairingButton();
    toy.Run(29.0);
    toy.Send(Request(kPhone));
    toy.Run(ToyHarness::kFrame);
    EXPECT_EQ(toy.Last(Op::AUTHENTICATION_STATUS), kAccepted);
}

TEST_F(Authenticating, APressLongerAgoThanThirtySecondsDoesNotCount) {
    toy.control().PressPairingButton();
    toy.Run(31.0);
    toy.Send(Request(kPhone));
    toy.Run(5.0);
    EXPECT_TRUE(Answers().empty());
    // This ends 11 s after the request: the old press did not count, so the ten-second wait ended
    // in a refusal.
    toy.Run(6.0);
    EXPECT_EQ(toy.Last(Op::AUTHENTICATION_STATUS), kRefused);
}

TEST_F(Authenticating, WithoutAPressARequestIsRefusedAfterTenSeconds) {
    toy.Send(Request(kPhone));
    toy.Run(ToyHarness::kFrame);
    const double asked = toy.world.now() - ToyHarness::kFrame;
    toy.Run(12.0);
    ASSERT_EQ(Answers().size(), 1u);
    EXPECT_EQ(Answers()[0].bytes, kRefused);
    EXPECT_NEAR(Answers()[0].time - asked, 10.0, 1e-6);
    toy.Send(Check(kPhone));
    toy.Run(0.1);
    EXPECT_EQ(toy.Last(Op::AUTHENTICATION_STATUS), kRefused);
}

TEST_F(Authenticating, AskingAgainWhileWaitingDoesNotRestartTheWait) {
    toy.Send(Request(kPhone));
    toy.Run(5.0);
    toy.Send(Request(kPhone));
    // This ends 10.1 s after the first request but 5.1 s after the second; a restarted wait would
    // still be silent here. The further 10 s show that the second request gets no answer of its
    // own.
    toy.Run(5.1);
    ASSERT_EQ(Answers().size(), 1u);
    toy.Run(10.0);
    EXPECT_EQ(Answers().size(), 1u);
}

TEST_F(Authenticating, ALostLinkForgetsTheWaitingRequest) {
    toy.Send(Request(kPhone));
    toy.Run(1.0);
    EXPECT_TRUE(toy.world.firmware().awaitingPairingButton());
    toy.world.DisconnectToy();
    EXPECT_FALSE(toy.world.firmware().awaitingPairingButton());
    toy.Connect();
    // A request that had survived the lost link would be accepted by this press.
    toy.control().PressPairingButton();
    toy.Run(0.1);
    EXPECT_TRUE(Answers().empty());
    toy.Send(Check(kPhone));
    toy.Run(0.1);
    EXPECT_EQ(toy.Last(Op::AUTHENTICATION_STATUS), kRefused);
}

TEST_F(Authenticating, AMalformedRequestIsIgnoredWithALogLine) {
    LogLines log;
    toy.Send(Authentication(7, kPhone));
    toy.Send({4, 1, 0x01, 0x23});
    toy.control().PressPairingButton();
    // The press would accept a waiting request and 12 s without one would refuse it, so silence
    // shows that neither packet was taken up.
    toy.Run(12.0);
    EXPECT_TRUE(Answers().empty());
    EXPECT_TRUE(log.Contains("ignored an authentication request of kind 7"));
    EXPECT_TRUE(log.Contains("too short"));
}

TEST(AuthenticationMemory, AnAcceptedPhoneIsStillAcceptedInTheNextRun) {
    ToyFolder folder;
    {
        // The block ends the first toy's life before the second opens the same folder, so the
        // acceptance can reach the second only through that folder.
        sim::WorldSettings settings;
        settings.toyFolder = folder.path();
        ToyHarness first(settings);
        first.Connect();
        first.control().PressPairingButton();
        first.Send(Request(kPhone));
        first.Run(0.1);
        ASSERT_EQ(first.Last(Op::AUTHENTICATION_STATUS), kAccepted);
    }
    sim::WorldSettings settings;
    settings.toyFolder = folder.path();
    ToyHarness second(settings);
    second.Connect();
    second.Send(Check(kPhone));
    second.Send(Check(kOtherPhone));
    second.Run(0.1);
    const auto answers = second.Messages(Op::AUTHENTICATION_STATUS);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].bytes, kAccepted);
    EXPECT_EQ(answers[1].bytes, kRefused);
}

}  // namespace
