#pragma once

#include <SDL.h>

namespace engine {
class Engine;
}

namespace backends {

// Turns SDL's mouse, wheel, key and window events into the engine's input and app events.
class SdlInput {
  public:
    // windowHeight and pixelScale map window points to engine pixels (y up, lower left).
    // Returns false when the window was asked to close.
    bool Handle(const SDL_Event& event, engine::Engine& engine, int windowHeight,
                float pixelScale = 1.0f);

  private:
    int lastX_ = 0;
    int lastY_ = 0;
};

}  // namespace backends
