#pragma once

namespace engine {
class Engine;
}

namespace backends {

class SdlWindow;

// The real-time loop: events, one engine frame timed by the performance counter, draw,
// present, paced to the display or the app's requested frame rate; until closed or quit.
void RunSdlApp(engine::Engine& engine, SdlWindow& window);

}  // namespace backends
