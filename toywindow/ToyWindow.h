#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "toywindow/SharedFocus.h"
#include "toywindow/ToyWindowModel.h"
#include "toywindow/ToyWindowView.h"

namespace sim {
class VirtualWorld;
}

namespace toywindow {

// The virtual toy's own window, beside the app's: shows the room and the toy each frame and
// takes the pointer events of its window. Closing it hides it; F2 in either window brings it
// back.
class ToyWindow {
  public:
    struct Options {
        bool software = false;
        // The app's window, whose focus it shares; null: none.
        SDL_Window* beside = nullptr;
        // Where the window goes and how large it opens; nullopt: its own size, wherever the
        // system likes.
        std::optional<SDL_Rect> place;
    };
    // Throws std::runtime_error when SDL cannot open the window.
    ToyWindow(sim::VirtualWorld& world, const Options& options);
    ~ToyWindow();
    ToyWindow(const ToyWindow&) = delete;
    ToyWindow& operator=(const ToyWindow&) = delete;

    // True when the event was this window's (and so is not the app's). Focus moving between
    // the two windows is no focus change for the app; a focus change of the app as a whole
    // reaches it as its own window's event (the event is rewritten for that).
    bool HandleEvent(SDL_Event& event);
    // Draws and presents a frame while shown, unless nothing in it changed since the last.
    void Draw();
    // Draws a frame and writes it as PNG; false (logged) when it cannot.
    [[nodiscard]] bool SaveScreenshot(const std::string& path);

    bool shown() const { return shown_; }
    void Show();
    void Hide();
    Uint32 windowId() const { return SDL_GetWindowID(window_.get()); }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    const ToyWindowModel& model() const { return model_; }

  private:
    struct WindowDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    void Render();
    bool HandleFocus(SDL_Event& event);

    ToyWindowModel model_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<ToyWindowView> view_;
    Uint32 appWindowId_ = 0;
    std::unique_ptr<SharedFocus> focus_;
    bool shown_ = true;
    std::optional<ToyWindowModel::Look> drawn_;  // what the window shows now, if known
};

}  // namespace toywindow
