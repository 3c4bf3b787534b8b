/*
 * Tests the queue that holds sequence words and releases them by the clock. Words come out at once
 * until a delay word turns up; that one is used up inside the queue and holds back the rest until
 * its time is over. The caller passes the current time to each call, so the tests need no real
 * waiting.
 */
#include "sim/SequenceQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sim::SequenceQueue;

constexpr std::uint16_t kNose = 0x8C00;
// The top four bits, 1, mark a delay and the lower twelve give milliseconds: 0x3E8 is 1000.
constexpr std::uint16_t kDelay1000 = 0x13E8;
constexpr std::uint16_t kStop = 0xDC00;

// Stops when Next has nothing to give, which means either an empty queue or a delay still running.
std::vector<std::uint16_t> Drain(SequenceQueue& queue, double now) {
    std::vector<std::uint16_t> words;
    while (auto w = queue.Next(now))
        words.push_back(*w);
    return words;
}

TEST(SequenceQueue, WordsBeforeADelayRunAtOnceAndTheRestAfterIt) {
    SequenceQueue queue;
    const std::vector<std::uint16_t> words{kNose, kDelay1000, kStop};
    queue.Enqueue(words, 5.0);
    EXPECT_EQ(Drain(queue, 5.0), (std::vector<std::uint16_t>{kNose}));
    EXPECT_DOUBLE_EQ(queue.NextDeadline(), 6.0);
    EXPECT_TRUE(Drain(queue, 5.999).empty());
    EXPECT_EQ(Drain(queue, 6.0), (std::vector<std::uint16_t>{kStop}));
    EXPECT_TRUE(queue.empty());
}

TEST(SequenceQueue, ADelayCountsFromItsTurnNotFromALateLook) {
    SequenceQueue queue;
    const std::vector<std::uint16_t> words{0x1064, 0x1064, kStop};  // 100 ms twice
    queue.Enqueue(words, 0.0);
    EXPECT_TRUE(Drain(queue, 0.0).empty());
    // The delays end at 0.1 and 0.2, so both are over at 0.25. Had the second been counted from
    // this look, it would last until 0.35.
    EXPECT_EQ(Drain(queue, 0.25), (std::vector<std::uint16_t>{kStop}));
}

TEST(SequenceQueue, ClearingDropsTheWaitingWordsAndTheRunningDelay) {
    SequenceQueue queue;
    const std::vector<std::uint16_t> first{kDelay1000, kStop};
    queue.Enqueue(first, 0.0);
    Drain(queue, 0.0);
    queue.Clear();
    EXPECT_TRUE(Drain(queue, 2.0).empty());
    const std::vector<std::uint16_t> second{kNose};
    queue.Enqueue(second, 0.5);
    // The cleared delay would have run until 1.0; a word coming out at 0.5 shows that no part of
    // it is left.
    EXPECT_EQ(Drain(queue, 0.5), (std::vector<std::uint16_t>{kNose}));
}

TEST(SequenceQueue, WordsPastTheCapacityAreDropped) {
    SequenceQueue queue;
    const std::vector<std::uint16_t> many(SequenceQueue::kCapacity + 3, kDelay1000);
    // Enqueue returns the number of words it dropped, here the 3 beyond the capacity.
    EXPECT_EQ(queue.Enqueue(many, 0.0), 3u);
    EXPECT_EQ(queue.freeSpace(), 0u);
}

TEST(SequenceQueue, OnlyTheTopFourBitsMakeADelay) {
    EXPECT_TRUE(SequenceQueue::IsDelay(0x1FFF));
    EXPECT_FALSE(SequenceQueue::IsDelay(0x2000));
    EXPECT_FALSE(SequenceQueue::IsDelay(kStop));
    EXPECT_DOUBLE_EQ(SequenceQueue::DelaySeconds(kDelay1000), 1.0);
}

}  // namespace
