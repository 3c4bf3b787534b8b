/*
 * Turns frame times into a button scale and keeps no state itself: the caller holds the phase and
 * elapsed seconds between calls.
 */
#include "games/HotAndColdControllerPulse.h"

#include <algorithm>

namespace kelvan {

float AdvanceButtonPulse(PulsingState& state, float& elapsed, float deltaTime, float enlargedSize,
                         float period) {
    if (state == PulsingState::NotPulsing) return 1.0f;
    const float half = period * 0.5f;
    elapsed += deltaTime;
    // A period of 0 counts as a finished half and avoids dividing by zero. With period 1, elapsed
    // 0.25 and enlarged size 1.1, the fraction is 0.5 and the growing scale 1.05.
    const float fraction = half > 0.0f ? std::min(elapsed / half, 1.0f) : 1.0f;
    const bool growing = state == PulsingState::Enlarging;
    const float from = growing ? 1.0f : enlargedSize;
    const float to = growing ? enlargedSize : 1.0f;
    const float scale = from + (to - from) * fraction;
    if (elapsed >= half) {
        elapsed = 0.0f;
        state = growing ? PulsingState::Shrinking : PulsingState::Enlarging;
    }
    return scale;
}

}  // namespace kelvan
