#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <optional>

namespace engine {
class Engine;
}

namespace backends {

class SdlDrivingControls;

// Turns SDL's mouse, touch, wheel, key and window events into the engine's input and app
// events. The mouse is pointer 0; each finger is a pointer of its own, numbered from 0 up
// with the lowest number free when it touches.
//
// A mouse press begins only in the app's window, and only the moves of a held press reach
// the engine: the pointer hovering over the window drags nothing. Once held, the press lets go
// at the first sign that the button is up, whichever of the app's windows SDL reports it for
// (with two windows, SDL may report a drag that began in one for the other): a left-button
// release, a move with the button up, the pointer leaving the window (or SDL no longer
// tracking the button as it leaves), and the loss of focus.
class SdlInput {
  public:
    // appWindow: the app's own window, whose points map to the engine's; events of other
    // windows are read in its points through the windows' places. Null: every event is the
    // app window's.
    explicit SdlInput(SDL_Window* appWindow = nullptr);

    // windowHeight and pixelScale map window points to engine pixels (y up, lower left);
    // touch points, which SDL gives as shares of the window, map onto the engine's screen.
    // Returns false when the window was asked to close.
    bool Handle(const SDL_Event& event, engine::Engine& engine, int windowHeight,
                float pixelScale = 1.0f);
    // An event another window of the app took for itself: a press held in the app's window
    // still follows its moves and ends with its release.
    void HandleTaken(const SDL_Event& event, engine::Engine& engine, int windowHeight,
                     float pixelScale = 1.0f);

    bool mouseHeld() const { return mouseHeld_; }
    // Where the driving keys and game controllers' events go; may be null.
    SdlDrivingControls* driving = nullptr;
    // SDL's own record of the mouse buttons held, read when the pointer leaves the window;
    // tests put a record of their own in its place.
    std::function<Uint32()> heldButtons = [] { return SDL_GetMouseState(nullptr, nullptr); };

  private:
    struct Frame {
        int windowHeight;
        float pixelScale;
    };
    void HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type, engine::Engine& engine);
    void HandleMouse(const SDL_Event& event, engine::Engine& engine, Frame frame);
    void PressMouse(int x, int y, engine::Engine& engine, Frame frame);
    void MoveMouse(int x, int y, engine::Engine& engine, Frame frame);
    void ReleaseMouse(int x, int y, engine::Engine& engine, Frame frame);
    void CancelMouse(engine::Engine& engine);
    // The point in the app window's points of a point in the given window's, if it can tell.
    std::optional<SDL_Point> InAppWindow(Uint32 windowId, int x, int y) const;
    bool IsAppWindow(Uint32 windowId) const;
    bool InsideAppWindow(SDL_Point p, const engine::Engine& engine, Frame frame) const;

    SDL_Window* appWindow_ = nullptr;
    Uint32 appWindowId_ = 0;
    bool mouseHeld_ = false;  // pointer 0 is the mouse, held since a press in the app window
    int lastX_ = 0;           // where the mouse was last seen in the app window, in its points
    int lastY_ = 0;
    std::map<SDL_FingerID, int> fingers_;  // the fingers down and their pointer ids
};

}  // namespace backends
