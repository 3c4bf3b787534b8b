#pragma once

#include <cstdint>
#include <optional>

#include "sim/Room.h"

namespace sim {

// The two gesture bytes as the toy reports them.
struct GestureBytes {
    std::uint8_t byte1 = 0;  // GestureStateByte1Offset bits
    std::uint8_t byte2 = 0;  // GestureStateByte2Offset bits
    friend constexpr bool operator==(GestureBytes, GestureBytes) = default;
};

// The toy's gesture sensing: how its body rests, whether it is held, whether it has just been
// set down and whether it is pressing against something.
class Gestures {
  public:
    // Follows the body and the contact; returns the new state when it differs from the last
    // one given out.
    std::optional<GestureBytes> Update(const Room& room, bool inContact);
    // The state as of the last Update.
    GestureBytes current() const { return current_; }

  private:
    GestureBytes current_;
    std::optional<GestureBytes> reported_;
    bool wasHeld_ = false;
    Posture lastPosture_ = Posture::Upright;
    bool wasInContact_ = false;
    // Set by putting the toy down on its wheels, cleared by the next gesture of another kind.
    bool setDown_ = false;
};

}  // namespace sim
