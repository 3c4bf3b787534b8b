#pragma once

#include <cstdint>

// How long each high-level sequence lasts, so a caller can stop waiting for the toy's end report.
namespace kelvan::SequenceTimes {

// Seconds, or 0 for an id that is no sequence.
float GetTotalDuration(std::uint8_t id);
float GetAudioDuration(std::uint8_t id);

}  // namespace kelvan::SequenceTimes
