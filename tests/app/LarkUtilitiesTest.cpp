#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "app/LarkUtilities.h"
#include "engine/Engine.h"
#include "engine/Random.h"

namespace {

using kelvan::LarkUtilities;

std::vector<int> Iota(std::size_t size) {
    std::vector<int> values(size);
    std::iota(values.begin(), values.end(), 0);
    return values;
}

// Whether following value -> place from place 0 visits every place before coming back.
bool IsOneCycle(const std::vector<int>& shuffled) {
    std::size_t steps = 0;
    std::size_t at = 0;
    do {
        at = static_cast<std::size_t>(shuffled[at]);
        ++steps;
    } while (at != 0 && steps <= shuffled.size());
    return at == 0 && steps == shuffled.size();
}

TEST(LarkUtilitiesClearList, EmptiesTheListAndReleasesEveryElement) {
    for (const std::size_t size : {0u, 1u, 2u, 9u}) {
        SCOPED_TRACE(size);
        std::vector<std::shared_ptr<int>> list;
        std::vector<std::weak_ptr<int>> watched;
        for (std::size_t i = 0; i < size; ++i) {
            list.push_back(std::make_shared<int>(static_cast<int>(i)));
            watched.push_back(list.back());
        }
        LarkUtilities::ClearList(list);
        EXPECT_TRUE(list.empty());
        for (const auto& w : watched)
            EXPECT_TRUE(w.expired());
    }
}

TEST(LarkUtilitiesShuffleArray, FewerThanTwoElementsStayAsTheyAre) {
    std::mt19937 generator(1);
    std::vector<int> none;
    LarkUtilities::ShuffleArray(std::span(none), generator);
    EXPECT_TRUE(none.empty());

    std::vector<std::string> one{"only"};
    LarkUtilities::ShuffleArray(std::span(one), generator);
    EXPECT_EQ(one, std::vector<std::string>{"only"});

    engine::Engine engine;
    LarkUtilities::ShuffleArray(std::span(one));
    EXPECT_EQ(one, std::vector<std::string>{"only"});
}

TEST(LarkUtilitiesShuffleArray, TwoElementsAlwaysSwap) {
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        std::mt19937 generator(seed);
        std::array<int, 2> pair{10, 20};
        LarkUtilities::ShuffleArray(std::span(pair), generator);
        EXPECT_EQ(pair, (std::array<int, 2>{20, 10})) << "seed " << seed;
    }
}

TEST(LarkUtilitiesShuffleArray, NoElementKeepsItsPlaceAndAllFormOneCycle) {
    for (const std::size_t size : {3u, 4u, 7u, 16u, 101u}) {
        for (std::uint32_t seed = 0; seed < 300; ++seed) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", seed " << seed);
            std::mt19937 generator(seed);
            std::vector<int> values = Iota(size);
            LarkUtilities::ShuffleArray(std::span(values), generator);

            ASSERT_TRUE(std::is_permutation(values.begin(), values.end(), Iota(size).begin()));
            for (std::size_t i = 0; i < size; ++i)
                ASSERT_NE(values[i], static_cast<int>(i)) << "place " << i;
            ASSERT_TRUE(IsOneCycle(values));
        }
    }
}

TEST(LarkUtilitiesShuffleArray, EveryCyclicOrderIsAboutEquallyLikely) {
    // Four elements have 3! = 6 cyclic orders; a fixed seed keeps the counts repeatable.
    constexpr int kTrials = 6000;
    std::mt19937 generator(2024);
    std::map<std::vector<int>, int> counts;
    for (int trial = 0; trial < kTrials; ++trial) {
        std::vector<int> values = Iota(4);
        LarkUtilities::ShuffleArray(std::span(values), generator);
        ++counts[values];
    }
    EXPECT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        EXPECT_TRUE(IsOneCycle(order));
        EXPECT_GT(count, kTrials / 6 * 8 / 10);
        EXPECT_LT(count, kTrials / 6 * 12 / 10);
    }
}

TEST(LarkUtilitiesShuffleArray, DrawsFromTheCurrentEnginesRandomSource) {
    engine::Engine engine;
    engine.random().Seed(42);
    std::mt19937 reference(42);
    // Two rounds: the second shows the engine's own generator moved on, not a copy of it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<int> fromEngine = Iota(12);
        std::vector<int> expected = Iota(12);
        LarkUtilities::ShuffleArray(std::span(fromEngine));
        LarkUtilities::ShuffleArray(std::span(expected), reference);
        EXPECT_EQ(fromEngine, expected);
    }
}

TEST(LarkUtilitiesShuffleArray, WithNoEngineEveryShuffleGivesTheSameDerangement) {
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    std::vector<int> first = Iota(12);
    std::vector<int> second = Iota(12);
    LarkUtilities::ShuffleArray(std::span(first));
    LarkUtilities::ShuffleArray(std::span(second));
    EXPECT_EQ(first, second);
    EXPECT_TRUE(IsOneCycle(first));

    std::vector<int> freshEngine = Iota(12);
    engine::Random fresh;
    LarkUtilities::ShuffleArray(std::span(freshEngine), fresh.generator());
    EXPECT_EQ(first, freshEngine);
}

}  // namespace
