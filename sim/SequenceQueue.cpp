#include "sim/SequenceQueue.h"

#include <algorithm>

#include "protocol/BLECodes.h"
#include "sim/Clock.h"

namespace sim {

namespace {

constexpr std::uint16_t kCommandMask = 0xF000;
constexpr std::uint16_t kArgumentMask = 0x0FFF;

}  // namespace

bool SequenceQueue::IsDelay(std::uint16_t word) {
    return (word & kCommandMask) == kelvan::BLECodes::HL_DELAY;
}

double SequenceQueue::DelaySeconds(std::uint16_t word) {
    return (word & kArgumentMask) / 1000.0;
}

std::size_t SequenceQueue::Enqueue(std::span<const std::uint16_t> words, double now) {
    // An idle queue starts the new words now; a delay left at its end holds nothing back.
    if (words_.empty()) readyAt_ = now;
    const std::size_t fit = std::min(words.size(), freeSpace());
    words_.insert(words_.end(), words.begin(), words.begin() + static_cast<std::ptrdiff_t>(fit));
    return words.size() - fit;
}

void SequenceQueue::Clear() {
    words_.clear();
}

std::optional<std::uint16_t> SequenceQueue::Next(double now) {
    while (!words_.empty() && IsDue(readyAt_, now)) {
        const std::uint16_t word = words_.front();
        words_.pop_front();
        if (!IsDelay(word)) return word;
        // Counted from when the delay's turn came, so late processing does not stretch it.
        readyAt_ += DelaySeconds(word);
    }
    return std::nullopt;
}

double SequenceQueue::NextDeadline() const {
    return words_.empty() ? kNever : readyAt_;
}

}  // namespace sim
