#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

namespace engine {
class Engine;
}

namespace backends {

class SdlDrivingControls;
class SdlWindow;

// What a caller adds to the real-time loop, e.g. a second window.
struct SdlAppHooks {
    // Sees each event first and may rewrite it; true keeps it from the app's window.
    std::function<bool(SDL_Event&)> onEvent;
    // Runs once a frame, after the app's window is presented.
    std::function<void()> afterFrame;
    // The pictures made at run time that images show by texture id (videos); may be empty.
    std::function<SDL_Texture*(std::uint64_t)> externalTextures;
    // A number for each such id that changes whenever its picture does; may be empty (then
    // such pictures are drawn every frame).
    std::function<std::int64_t(std::uint64_t)> externalTextureVersions;
    // The driving keys and game controllers that the input feeds; may be null.
    SdlDrivingControls* driving = nullptr;
};

// The real-time loop: events, one engine frame timed by the performance counter, draw,
// present, paced to the display or the app's requested frame rate; until closed or quit.
void RunSdlApp(engine::Engine& engine, SdlWindow& window, const SdlAppHooks& hooks = {});

}  // namespace backends
