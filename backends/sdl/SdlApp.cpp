#include "backends/sdl/SdlApp.h"

#include <algorithm>

#include "backends/sdl/SdlInput.h"
#include "backends/sdl/SdlRenderer.h"
#include "backends/sdl/SdlWindow.h"
#include "engine/Engine.h"

namespace backends {

namespace {

// A stall (a dragged window, a debugger) counts as one slow frame, not a jump in app time.
constexpr double kMaxFrameSeconds = 0.25;
constexpr int kDefaultDisplayRate = 60;

// Frames a second of the window's display; the usual 60 when it does not say (no display).
int DisplayRate(SdlWindow& window) {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window.window(), &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return kDefaultDisplayRate;
}

}  // namespace

void RunSdlApp(engine::Engine& engine, SdlWindow& window, const SdlAppHooks& hooks) {
    SdlRenderer renderer(window.renderer());
    // At rest nothing on screen changes: drawing and presenting the same frame again would
    // only burn a core.
    renderer.SetSkipUnchangedFrames(true);
    renderer.SetExternalTextures(hooks.externalTextures, hooks.externalTextureVersions);
    SdlInput input(window.window());
    input.driving = hooks.driving;
    engine.render = [&renderer](engine::Engine& e) { renderer.Draw(e); };
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool open = true;
    while (open && !engine.isQuitting()) {
        window.SyncScreen(engine);
        int windowW = 0, windowH = 0;
        SDL_GetWindowSize(window.window(), &windowW, &windowH);
        const float pixelScale =
            windowW > 0 ? static_cast<float>(engine.screen().width) / windowW : 1.0f;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT) renderer.Invalidate();
            if (hooks.onEvent && hooks.onEvent(event)) {
                // A press of the app's window still ends with a release another window took.
                input.HandleTaken(event, engine, windowH, pixelScale);
                continue;
            }
            open = input.Handle(event, engine, windowH, pixelScale) && open;
        }
        if (!open) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::min(kMaxFrameSeconds, static_cast<double>(now - last) / frequency);
        last = now;
        engine.Frame(dt);
        if (renderer.drewLastFrame()) SDL_RenderPresent(window.renderer());
        if (hooks.afterFrame) hooks.afterFrame();
        const int requested =
            engine.screen().requestedFrameRate > 0 ? engine.screen().requestedFrameRate : 60;
        // As on a phone, the display's refresh caps whatever rate the app asks for.
        const int fps = std::min(requested, DisplayRate(window));
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        const double budget = 1.0 / fps;
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
    engine.render = nullptr;
}

}  // namespace backends
