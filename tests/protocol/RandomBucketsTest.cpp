/*
 * Pins the lists of sequence ids that are drawn from at random, for emotions and for game events,
 * along with the audio playlist ids that go with the emotions. BucketOf maps an emotion to its
 * pair of lists, and DrawIndex picks a position in a list using the caller's random engine.
 * Because a position is drawn and not an id, one index suits both lists of an emotion only while
 * they are equally long.
 */
#include "protocol/RandomBuckets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace kelvan::RandomBuckets {
namespace {

using testing::ElementsAre;

// ElementsAre compares position by position, so order counts as well as content. Playlist ids have
// their own numbering: the sequence 96 in Sad stands opposite playlist 46, though some entries,
// such as those of Annoyed, happen to be equal.
TEST(RandomBucketsTest, EmotionsHoldTheirSequencesAndAudioTwins) {
    EXPECT_THAT(Happy, ElementsAre(4, 9, 7));
    EXPECT_THAT(AudioPlaylist_Happy, ElementsAre(3, 8, 6));
    EXPECT_THAT(Sad, ElementsAre(96, 97));
    EXPECT_THAT(AudioPlaylist_Sad, ElementsAre(46, 47));
    EXPECT_THAT(Annoyed, ElementsAre(0, 1, 2));
    EXPECT_THAT(AudioPlaylist_Annoyed, ElementsAre(0, 1, 2));
    EXPECT_THAT(Frustrated, ElementsAre(176, 8, 178));
    EXPECT_THAT(AudioPlaylist_Frustrated, ElementsAre(96, 7, 98));
    EXPECT_THAT(Surprised, ElementsAre(20, 22, 23));
    EXPECT_THAT(AudioPlaylist_Surprised, ElementsAre(20, 22, 23));
    EXPECT_THAT(Excited, ElementsAre(120, 152, 5));
    EXPECT_THAT(AudioPlaylist_Excited, ElementsAre(59, 80, 4));
    EXPECT_THAT(Scared, ElementsAre(186, 187, 143));
    EXPECT_THAT(AudioPlaylist_Scared, ElementsAre(111, 112, 74));
    EXPECT_THAT(Laugh, ElementsAre(193, 194, 195));
    EXPECT_THAT(AudioPlaylist_Laugh, ElementsAre(113, 114, 115));
    EXPECT_THAT(Dance, ElementsAre(34, 35, 36));
    EXPECT_THAT(AudioPlaylist_Dance, ElementsAre(34, 35, 36));
    EXPECT_THAT(Celebrate, ElementsAre(30));
    EXPECT_THAT(AudioPlaylist_Celebrate, ElementsAre(30));
    EXPECT_THAT(Dizzy, ElementsAre(98, 23));
    EXPECT_THAT(AudioPlaylist_Dizzy, ElementsAre(48, 23));
    EXPECT_THAT(Alarmed, ElementsAre(80, 108, 104));
    EXPECT_THAT(AudioPlaylist_Alarmed, ElementsAre(42, 57, 122));
}

// Game lists may share ids with emotions: BallFound begins with the three Dance sequences, and
// GameLost holds both Sad ones plus 98 from Dizzy.
TEST(RandomBucketsTest, GameListsHoldTheirSequences) {
    EXPECT_THAT(GameLost, ElementsAre(96, 97, 98));
    EXPECT_THAT(BallFound, ElementsAre(34, 35, 36, 29));
    EXPECT_THAT(GameEntered, ElementsAre(154));
    EXPECT_THAT(CorrectAnswerImpressions, ElementsAre(69, 30, 187, 185));
}

TEST(RandomBucketsTest, EveryEmotionsAudioListIsAsLongAsItsSequenceList) {
    ASSERT_EQ(AllEmotions.size(), 12u);
    for (const Emotion emotion : AllEmotions) {
        const EmotionBucket bucket = BucketOf(emotion);
        // Adds the emotion's number to failures, which would otherwise look the same on each pass.
        SCOPED_TRACE(static_cast<int>(emotion));
        EXPECT_FALSE(bucket.sequences.empty());
        EXPECT_EQ(bucket.sequences.size(), bucket.audioPlaylists.size());
        const std::size_t expected = (emotion == Emotion::Sad || emotion == Emotion::Dizzy) ? 2
                                     : emotion == Emotion::Celebrate                        ? 1
                                                                                            : 3;
        EXPECT_EQ(bucket.sequences.size(), expected);
    }
}

TEST(RandomBucketsTest, BucketOfAnEmotionIsItsNamedLists) {
    const EmotionBucket scared = BucketOf(Emotion::Scared);
    // Comparing data pointers shows that the bucket views the named list itself; equal contents
    // would not rule out a separate copy.
    EXPECT_EQ(scared.sequences.data(), Scared.data());
    EXPECT_EQ(scared.audioPlaylists.data(), AudioPlaylist_Scared.data());
    const EmotionBucket alarmed = BucketOf(Emotion::Alarmed);
    EXPECT_EQ(alarmed.sequences.data(), Alarmed.data());
    EXPECT_EQ(alarmed.audioPlaylists.data(), AudioPlaylist_Alarmed.data());
}

TEST(RandomBucketsTest, BumpedSequenceStandsForBothSurpriseAndDizziness) {
    const std::uint8_t bumped = Id(HLS::e_HLS_Bumped_08);
    EXPECT_EQ(bumped, 23);
    EXPECT_NE(std::find(Surprised.begin(), Surprised.end(), bumped), Surprised.end());
    EXPECT_NE(std::find(Dizzy.begin(), Dizzy.end(), bumped), Dizzy.end());
}

TEST(RandomBucketsTest, DrawnIndicesCoverTheWholeListAndStayInside) {
    // A fixed seed makes the draws repeat from run to run, so the bounds below cannot fail now and
    // then by chance.
    std::mt19937 engine(12345);
    std::vector<int> hits(BallFound.size());
    for (int draw = 0; draw < 4000; ++draw) {
        const std::size_t index = DrawIndex(BallFound, engine);
        // Must abort the test and not merely record a failure, since the next line uses the index
        // to write into hits.
        ASSERT_LT(index, BallFound.size());
        ++hits[index];
    }
    // A uniform draw puts about 1000 on each; a skewed one would leave some far off.
    for (const int count : hits) {
        // With 4000 draws over four entries the standard deviation is about 27, so a margin of 150
        // is more than five deviations wide.
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
}

TEST(RandomBucketsTest, SingleEntryListAlwaysDrawsItsOnlyElement) {
    std::mt19937 engine(7);
    for (int draw = 0; draw < 50; ++draw)
        EXPECT_EQ(DrawIndex(GameEntered, engine), 0u);
}

}  // namespace
}  // namespace kelvan::RandomBuckets
