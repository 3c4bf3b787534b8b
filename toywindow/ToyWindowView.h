#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "sim/Room.h"
#include "toywindow/Painter.h"
#include "toywindow/ToyWindowModel.h"
#include "toywindow/ToyWindowText.h"

namespace toywindow {

// Draws the toy window's model with an SDL renderer: the room from above with its furniture,
// dock, ball and toy and what the toy's receivers look at, the toy's status, and the control
// buttons with their hover and pressed looks.
class ToyWindowView {
  public:
    // The ball and the toy are drawn at least this big, so they stay easy to see and grab.
    static constexpr float kMinBallRadius = 8.0f;
    static constexpr float kMinToyRadius = 18.0f;

    explicit ToyWindowView(SDL_Renderer* renderer);

    // Draws a whole frame in the model's window size; the caller presents.
    void Draw(const ToyWindowModel& model);

    static float BallRadius(const RoomMapping& mapping);
    static float ToyRadius(const RoomMapping& mapping);
    // The centre of the status panel's picture of one of the toy's lights.
    static Point StatusLedCentre(std::size_t led);
    // The outline of a receiver's view (from the toy's centre out to the infrared range), in
    // window pixels.
    static std::vector<Point> ReceiverCone(const RoomMapping& mapping, const sim::Pose& toy,
                                           sim::Receiver receiver);

  private:
    void DrawHeader(const ToyStatus& status);
    void DrawRoom(const ToyWindowModel& model);
    void DrawReceiverCones(const ToyWindowModel& model);
    void DrawDock(const RoomMapping& mapping, const sim::Pose& dock);
    void DrawBall(const RoomMapping& mapping, sim::Vec2 ball);
    void DrawToy(const ToyWindowModel& model, const ToyStatus& status);
    void DrawStatus(const ToyStatus& status);
    void DrawButtons(const ToyWindowModel& model);

    Painter paint_;
    ToyWindowText text_;
};

}  // namespace toywindow
