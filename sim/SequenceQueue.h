#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

namespace sim {

// The toy's queue of sequence-command words, played in order: a delay word holds the words
// behind it for its argument in milliseconds, every other word is handed out when its turn
// comes. Clearing it drops the waiting words and any running delay.
class SequenceQueue {
  public:
    static constexpr std::size_t kCapacity = 32;

    static bool IsDelay(std::uint16_t word);
    static double DelaySeconds(std::uint16_t word);

    // Adds words at the back; returns how many did not fit.
    std::size_t Enqueue(std::span<const std::uint16_t> words, double now);
    void Clear();
    std::size_t freeSpace() const { return kCapacity - words_.size(); }
    bool empty() const { return words_.empty(); }

    // The next word other than a delay whose turn has come, or nothing.
    std::optional<std::uint16_t> Next(double now);
    // When the running delay ends, or never.
    double NextDeadline() const;

  private:
    std::deque<std::uint16_t> words_;
    double readyAt_ = 0.0;  // when the front word may run
};

}  // namespace sim
