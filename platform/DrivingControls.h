#pragma once

#include <vector>

namespace platform {

// Keys and game controllers that drive the toy on a desktop: what they hold, read as the
// on-screen joystick's axes, and the expression buttons pressed since the last read.
class DrivingControls {
  public:
    struct Held {
        float horizontal = 0;  // -1..1, right positive
        float vertical = 0;    // -1..1, forward positive
        bool turbo = false;
    };
    virtual ~DrivingControls() = default;
    virtual Held held() const = 0;
    // The expression slots (0 first) pressed since the last call, in order.
    virtual std::vector<int> TakeExpressionPresses() = 0;
};

}  // namespace platform
