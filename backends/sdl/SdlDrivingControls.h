#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/DrivingControls.h"

namespace backends {

// The desktop's driving keys and game controllers, from SDL's events: the arrow keys or WASD
// (by their places, so ZQSD on a French keyboard) at full tilt, Shift for turbo; a game
// controller's left stick (SDL's game-controller API and mapping database), its A, B, X and Y
// for the first four expressions and a shoulder button for turbo.
class SdlDrivingControls final : public platform::DrivingControls {
  public:
    // Stick travel below this share of full tilt reads as rest: sticks rarely centre exactly.
    static constexpr float kDeadZone = 0.2f;

    SdlDrivingControls();
    ~SdlDrivingControls() override;
    SdlDrivingControls(const SdlDrivingControls&) = delete;
    SdlDrivingControls& operator=(const SdlDrivingControls&) = delete;

    // Takes the events it understands; false for any other.
    bool Handle(const SDL_Event& event);
    // Focus lost: the releases of the keys held now may never come.
    void ReleaseAll();

    Held held() const override;
    std::vector<int> TakeExpressionPresses() override;

  private:
    struct Pad {
        float x = 0, y = 0;  // the left stick, SDL's sense (y down)
        bool turbo = false;
    };
    struct ControllerCloser {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };
    void Open(int deviceIndex);
    static float Axis(Sint16 raw);

    bool gameControllerStarted_ = false;
    std::map<SDL_Scancode, bool> keys_;
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, ControllerCloser>> open_;
    std::map<SDL_JoystickID, Pad> pads_;
    std::vector<int> presses_;
};

}  // namespace backends
