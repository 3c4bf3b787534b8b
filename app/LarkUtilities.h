#pragma once

#include <cstddef>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Random.h"

namespace kelvan {

// List and array helpers shared by the scenes.
class LarkUtilities {
  public:
    LarkUtilities() = delete;

    // Removes the first element until the list is empty.
    template <typename T>
    static void ClearList(std::vector<T>& list) {
        while (!list.empty())
            list.erase(list.begin());
    }

    // Shuffles so that, with two or more elements, none keeps its place: Sattolo's algorithm,
    // a uniformly random cyclic permutation.
    template <typename T, std::size_t N, std::uniform_random_bit_generator Generator>
    static void ShuffleArray(std::span<T, N> items, Generator& generator) {
        if (items.size() < 2) return;
        for (std::size_t i = items.size() - 1; i >= 1; --i) {
            // Never i itself: that is what keeps every element off its own place.
            std::uniform_int_distribution<std::size_t> pick(0, i - 1);
            using std::swap;
            swap(items[i], items[pick(generator)]);
        }
    }

    // With the current engine's random source, so a seeded engine repeats its shuffles. With no
    // engine, a generator seeded as a fresh engine's is made per call: the order is then the
    // same every time, and no hidden state outlives the call.
    template <typename T, std::size_t N>
    static void ShuffleArray(std::span<T, N> items) {
        if (engine::Engine* current = engine::Engine::Current()) {
            ShuffleArray(items, current->random().generator());
            return;
        }
        engine::Random fallback;
        ShuffleArray(items, fallback.generator());
    }
};

}  // namespace kelvan
