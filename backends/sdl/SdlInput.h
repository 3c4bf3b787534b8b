#pragma once

#include <SDL.h>

#include <map>

namespace engine {
class Engine;
}

namespace backends {

// Turns SDL's mouse, touch, wheel, key and window events into the engine's input and app
// events. The mouse is pointer 0; each finger is a pointer of its own, numbered from 0 up
// with the lowest number free when it touches.
class SdlInput {
  public:
    // windowHeight and pixelScale map window points to engine pixels (y up, lower left);
    // touch points, which SDL gives as shares of the window, map onto the engine's screen.
    // Returns false when the window was asked to close.
    bool Handle(const SDL_Event& event, engine::Engine& engine, int windowHeight,
                float pixelScale = 1.0f);

  private:
    void HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type, engine::Engine& engine);

    int lastX_ = 0;
    int lastY_ = 0;
    std::map<SDL_FingerID, int> fingers_;  // the fingers down and their pointer ids
};

}  // namespace backends
