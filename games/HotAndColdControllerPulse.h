#pragma once

namespace kelvan {

// The phase of the answer buttons' pulse.
enum class PulsingState : int {
    NotPulsing = 0,
    Enlarging = 1,
    Shrinking = 2,
};

// One frame of the answer buttons' grow-and-shrink pulse: advances the phase and its elapsed
// seconds and gives the buttons' uniform scale (1 while not pulsing). Each half of the period
// blends linearly between 1 and enlargedSize.
float AdvanceButtonPulse(PulsingState& state, float& elapsed, float deltaTime, float enlargedSize,
                         float period);

}  // namespace kelvan
