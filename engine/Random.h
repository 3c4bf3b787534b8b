#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's random source: seedable, so every test and scenario repeats exactly.
class Random {
  public:
    explicit Random(std::uint32_t seed = 5489u) : generator_(seed) {}
    void Seed(std::uint32_t seed) { generator_.seed(seed); }
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator_);
    }
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(generator_);
    }
    float value() { return Range(0.0f, 1.0f); }
    std::mt19937& generator() { return generator_; }

  private:
    std::mt19937 generator_;
};

}  // namespace engine
