/*
 * Pins the total and audio durations looked up by sequence id. A table checks exact values for
 * chosen ids, including some that name no sequence, and two sweeps check relations that hold
 * across the ids: audio never runs longer than the whole, and silence occurs only at certain ids.
 */
#include "protocol/SequenceTimes.h"

#include <gtest/gtest.h>

namespace kelvan::SequenceTimes {
namespace {

struct DurationCase {
    int id;
    float total;
    float audio;
};

void PrintTo(const DurationCase& c, std::ostream* os) {
    *os << "id " << c.id;
}

class SequenceTimesTest : public testing::TestWithParam<DurationCase> {};

TEST_P(SequenceTimesTest, GivesTheTotalAndAudioLengthOfTheSequence) {
    const DurationCase& c = GetParam();
    const auto id = static_cast<std::uint8_t>(c.id);
    // Exact float comparison is intended: the values are looked up, so an expected literal has to
    // round to the very same float.
    EXPECT_EQ(GetTotalDuration(id), c.total) << "id " << c.id;
    EXPECT_EQ(GetAudioDuration(id), c.audio) << "id " << c.id;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, SequenceTimesTest,
    testing::Values(DurationCase{0, 1.025625f, 1.025625f}, DurationCase{1, 2.8125f, 0.956375f},
                    DurationCase{11, 2.8944376f, 2.8944376f}, DurationCase{23, 2.5625f, 1.6635f},
                    DurationCase{36, 7.096875f, 6.596875f}, DurationCase{60, 6.596875f, 6.596875f},
                    DurationCase{77, 2.0f, 1.567875f}, DurationCase{98, 3.4375f, 2.5696876f},
                    DurationCase{117, 6.3125f, 2.59f}, DurationCase{128, 3.4375f, 2.853875f},
                    DurationCase{129, 12.0625f, 0.0f}, DurationCase{130, 2.0625f, 0.0f},
                    DurationCase{131, 2.0625f, 0.0f}, DurationCase{132, 2.0625f, 0.0f},
                    DurationCase{133, 0.0f, 0.0f}, DurationCase{134, 1.125f, 0.2973125f},
                    DurationCase{135, 1.8125f, 0.0f}, DurationCase{136, 27.0625f, 0.0f},
                    DurationCase{148, 1.2670457f, 1.1358125f}, DurationCase{154, 1.574f, 1.574f},
                    DurationCase{160, 1.5666667f, 0.9205f},
                    DurationCase{185, 1.2810625f, 1.0810626f},
                    DurationCase{195, 0.96072036f, 0.80425f}, DurationCase{199, 3.5625f, 1.71575f},
                    DurationCase{200, 2.1555624f, 2.1555624f}));

// An id past 200 answers zero instead of an error. Zero alone therefore does not mark an unknown
// id, since the real sequence 133 also has a total of zero.
INSTANTIATE_TEST_SUITE_P(IdsThatAreNoSequence, SequenceTimesTest,
                         testing::Values(DurationCase{201, 0.0f, 0.0f},
                                         DurationCase{230, 0.0f, 0.0f},
                                         DurationCase{255, 0.0f, 0.0f}));

TEST(SequenceTimesTableTest, AudioNeverOutlastsItsSequence) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int id = 0; id <= 255; ++id) {
        const auto key = static_cast<std::uint8_t>(id);
        // Equality is allowed: for id 0 the audio fills the entire 1.025625.
        EXPECT_LE(GetAudioDuration(key), GetTotalDuration(key)) << "id " << id;
    }
}

TEST(SequenceTimesTableTest, OnlyTheLightSequencesAreSilentAndOnlyOneIsEmpty) {
    for (int id = 0; id <= 200; ++id) {
        const auto key = static_cast<std::uint8_t>(id);
        // 134 is left out of the silent run on purpose, as it has 0.2973125 of audio.
        const bool silent = (id >= 129 && id <= 133) || id == 135 || id == 136;
        EXPECT_EQ(GetAudioDuration(key) == 0.0f, silent) << "id " << id;
        // Silent does not mean empty: 129 has no audio but a total of 12.0625, and only 133 has
        // neither.
        EXPECT_EQ(GetTotalDuration(key) == 0.0f, id == 133) << "id " << id;
    }
}

}  // namespace
}  // namespace kelvan::SequenceTimes
