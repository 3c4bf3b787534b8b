#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

namespace engine {
class Engine;
}

namespace backends {

// The app's window and its renderer; the software renderer when asked (tests, screenshots).
class SdlWindow {
  public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool software = false;
        bool vsync = true;
        // The window's top left on the desktop; nullopt: centred on the screen.
        std::optional<SDL_Point> position;
    };
    // Throws std::runtime_error when SDL cannot open a window.
    explicit SdlWindow(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_.get(); }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    // The drawable size in pixels, which the engine's screen follows.
    void SizeInPixels(int& width, int& height) const;
    void SyncScreen(engine::Engine& engine) const;

  private:
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
};

}  // namespace backends
