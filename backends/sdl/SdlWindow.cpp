#include "backends/sdl/SdlWindow.h"

#include <stdexcept>
#include <string>

#include "backends/sdl/WindowRenderer.h"
#include "engine/Engine.h"

namespace backends {

SdlWindow::SdlWindow(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const SDL_Point at = options.position.value_or(SDL_Point{centred, centred});
    window_.reset(SDL_CreateWindow("Kelvan", at.x, at.y, options.width, options.height, flags));
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
    }
    renderer_.reset(CreateWindowRenderer(window_.get(), options.software, options.vsync));
    if (!renderer_) {
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
    }
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
}

SdlWindow::~SdlWindow() {
    renderer_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SizeInPixels(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(renderer_.get(), &width, &height) != 0)
        SDL_GetWindowSize(window_.get(), &width, &height);
}

void SdlWindow::SyncScreen(engine::Engine& engine) const {
    int w = 0, h = 0;
    SizeInPixels(w, h);
    if (w > 0 && h > 0) {
        engine.screen().width = w;
        engine.screen().height = h;
    }
}

}  // namespace backends
