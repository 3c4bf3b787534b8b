#pragma once

#include <cstdint>

namespace engine {

// The frame's time values. Game time is scaled by timeScale and each frame's step is capped
// at maximumDeltaTime; real time is neither.
struct Time {
    float deltaTime = 0.0f;
    float time = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float realtimeSinceStartup = 0.0f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    // Full-precision clocks; the float values above are their rounded copies.
    double timeAsDouble = 0.0;
    double realtimeAsDouble = 0.0;
};

}  // namespace engine
