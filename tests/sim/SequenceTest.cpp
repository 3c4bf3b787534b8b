/*
 * Checks how the toy plays the sequences it is sent: how long they last, what they report at the
 * end, and how they are replaced or stopped. A packet starts a high-level sequence, an audio
 * sequence or a playlist, time is run past the expected length, and the end reports or the
 * firmware's players are examined. Expected lengths come from SequenceTimes, so the tests follow
 * that table rather than fixed numbers.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "protocol/HLS.h"
#include "protocol/SequenceTimes.h"
#include "tests/sim/ToyHarness.h"

namespace {

using namespace simtest;

class Sequences : public ::testing::Test {
  protected:
    void SetUp() override { toy.Connect(); }

    // The time of the first end report after sending a sequence at `sent`, minus `sent`.
    double EndAfter(double sent) const {
        const auto ends = toy.Messages(Op::SEQUENCE_HAS_ENDED);
        // With no report the result is -1, which matches no length, so a comparison fails instead
        // of reading an empty list.
        return ends.empty() ? -1.0 : ends.front().time - sent;
    }

    ToyHarness toy;
};

class SequenceLengths : public Sequences, public ::testing::WithParamInterface<int> {};

TEST_P(SequenceLengths, AHighLevelSequenceEndsAfterItsTotalLengthWithItsTypeAndId) {
    const auto id = static_cast<std::uint8_t>(GetParam());
    toy.Send({23, kHighLevel, id, 0});
    toy.Run(ToyHarness::kFrame);
    // The single frame lets the toy handle the packet; taking it off again gives the moment of
    // sending, from which the length counts.
    const double sent = toy.world.now() - ToyHarness::kFrame;
    toy.Run(kelvan::SequenceTimes::GetTotalDuration(id) + 0.5);
    ASSERT_EQ(toy.Messages(Op::SEQUENCE_HAS_ENDED).size(), 1u);
    EXPECT_EQ(toy.Last(Op::SEQUENCE_HAS_ENDED), (Bytes{kSequenceEnded, kHighLevel, id, 0}));
    EXPECT_NEAR(EndAfter(sent), kelvan::SequenceTimes::GetTotalDuration(id), 1e-6);
}

// Short, long, the longest, and one whose length is zero.
INSTANTIATE_TEST_SUITE_P(Ids, SequenceLengths, ::testing::Values(0, 36, 136, 194, 200, 133));

TEST_F(Sequences, AnIdOutsideTheCatalogueIsIgnoredWithALogLine) {
    LogLines log;
    toy.Send({23, kHighLevel, 201, 0});
    // The id is sent low byte first, so this is 0x0103 = 259. Reading the low byte alone would
    // wrongly play sequence 3.
    toy.Send({23, kHighLevel, 0x03, 0x01});
    // Long enough for even the 27 s sequence 136 to have ended and reported.
    toy.Run(30.0);
    EXPECT_TRUE(toy.Messages(Op::SEQUENCE_HAS_ENDED).empty());
    EXPECT_TRUE(log.Contains("has no sequence 201"));
}

TEST_F(Sequences, ASequenceReplacedByAnotherEndsWithoutAReport) {
    toy.Send({23, kHighLevel, 36, 0});
    toy.Run(1.0);
    toy.Send({23, kHighLevel, 194, 0});
    toy.Run(10.0);
    ASSERT_EQ(toy.Messages(Op::SEQUENCE_HAS_ENDED).size(), 1u);
    // Byte 2 of the report is the low byte of the id, so the one end belongs to the replacement.
    EXPECT_EQ(toy.Last(Op::SEQUENCE_HAS_ENDED)[2], 194);
}

TEST_F(Sequences, MotorAndManualSequencesAreNotPlayed) {
    LogLines log;
    toy.Send({23, 0, 5, 0});
    toy.Send({23, 4, 0xE8, 0x03});
    toy.Run(10.0);
    EXPECT_TRUE(toy.Messages(Op::SEQUENCE_HAS_ENDED).empty());
    EXPECT_TRUE(log.Contains("does not play sequences of type 0"));
}

TEST_F(Sequences, AnAudioSequenceEndsAfterItsAudioLength) {
    toy.Send({23, 3, 36, 0});
    toy.Run(ToyHarness::kFrame);
    const double sent = toy.world.now() - ToyHarness::kFrame;
    toy.Run(8.0);
    EXPECT_EQ(toy.Last(Op::SEQUENCE_HAS_ENDED), (Bytes{kSequenceEnded, 3, 36, 0}));
    EXPECT_NEAR(EndAfter(sent), kelvan::SequenceTimes::GetAudioDuration(36), 1e-6);
}

TEST_F(Sequences, APlaylistPlaysForItsAudioLengthAndReportsNothing) {
    toy.Send({16, 36, 0});
    toy.Run(ToyHarness::kFrame);
    // Playlist audio runs on channel 1, and audio sequences sent with opcode 23 and type 3 run on
    // channel 2.
    const auto& audio = toy.world.firmware().players().audio(1);
    ASSERT_TRUE(audio.has_value());
    EXPECT_NEAR(audio->endsAt - (toy.world.now() - ToyHarness::kFrame),
                kelvan::SequenceTimes::GetAudioDuration(36), 1e-6);
    toy.Run(kelvan::SequenceTimes::GetAudioDuration(36) + 0.1);
    EXPECT_FALSE(toy.world.firmware().players().audio(1).has_value());
    // A playlist ends silently, so its end shows in the player's state and not in any message.
    EXPECT_TRUE(toy.received.empty());
}

// A stop mask together with the players that must be gone after it; a false means that the player
// has to keep running.
struct StopCase {
    const char* what;
    std::uint8_t mask;
    bool highLevelStops;
    bool channel1Stops;
    bool channel2Stops;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.what;
}

class StopMask : public Sequences, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopMask, StopsExactlyThePlayersItNames) {
    const StopCase& c = GetParam();
    toy.Send({23, kHighLevel, 136, 0});  // 27 s long
    toy.Send({16, 60, 0});               // 6.6 s of audio on channel 1
    toy.Send({23, 3, 36, 0});            // 6.6 s of audio on channel 2
    toy.Run(0.5);
    // All three players are still in the middle of their sound or sequence after 0.5 s, so one
    // that is missing a frame later was stopped by the mask.
    toy.Send({24, c.mask});
    toy.Run(ToyHarness::kFrame);
    const auto& players = toy.world.firmware().players();
    EXPECT_EQ(!players.highLevel().has_value(), c.highLevelStops);
    EXPECT_EQ(!players.audio(1).has_value(), c.channel1Stops);
    EXPECT_EQ(!players.audio(2).has_value(), c.channel2Stops);
    // Lets the players that were left alone run out, even the 27 s one.
    toy.Run(30.0);
    // A stopped sequence never reports its end; the others still do.
    const auto ends = toy.Messages(Op::SEQUENCE_HAS_ENDED);
    // Channel 1 is left out of the sum because playlists report no end. HighLevelOnly gives 0 + 1
    // = 1 report, Nothing gives 2.
    EXPECT_EQ(ends.size(), (c.highLevelStops ? 0u : 1u) + (c.channel2Stops ? 0u : 1u));
}

// Bit 0x01 stops the high-level player, 0x04 both audio channels, 0x08 channel 1 and 0x10 channel
// 2. The bits of 0x22 touch none of the three, so 0x23 acts on them like 0x01.
INSTANTIATE_TEST_SUITE_P(Masks, StopMask,
                         ::testing::Values(StopCase{"StopAll", 0x27, true, true, true},
                                           StopCase{"StopAllExceptAudio", 0x23, true, false, false},
                                           StopCase{"HighLevelOnly", 0x01, true, false, false},
                                           StopCase{"MotorAndHeadOnly", 0x22, false, false, false},
                                           StopCase{"AllAudio", 0x04, false, true, true},
                                           StopCase{"AudioChannel1", 0x08, false, true, false},
                                           StopCase{"AudioChannel2", 0x10, false, false, true},
                                           StopCase{"Nothing", 0x00, false, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(SequenceGreeting, EveryNewConnectionPlaysTheConnectedSequenceAndReportsItsEnd) {
    ToyHarness toy;
    const std::uint8_t connected = kelvan::Id(kelvan::HLS::e_HLS_BLE_Connected_03);
    const double length = kelvan::SequenceTimes::GetTotalDuration(connected);
    // The second round shows that the greeting belongs to each connection and not just to the
    // first.
    for (int connection = 0; connection < 2; ++connection) {
        toy.received.clear();
        const double start = toy.world.now();
        toy.world.ConnectToy();
        // Notifications go on before any time is run, so the end report cannot be missed and the
        // length can be measured from the moment of connecting.
        toy.world.SetToyNotifications(true);
        toy.Run(length + 0.5);
        const auto ends = toy.Messages(Op::SEQUENCE_HAS_ENDED);
        ASSERT_EQ(ends.size(), 1u) << "connection " << connection;
        EXPECT_EQ(ends[0].bytes, (Bytes{kSequenceEnded, kHighLevel, connected, 0}));
        EXPECT_NEAR(ends[0].time - start, length, 1e-6);
        toy.world.DisconnectToy();
        toy.Run(1.0);
    }
}

}  // namespace
