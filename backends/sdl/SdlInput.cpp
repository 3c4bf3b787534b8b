/*
 * Turns SDL events into pointer, wheel, key and focus calls on the engine. Handle serves the app's
 * own events, while HandleTaken lets through only what may end or continue a press after another
 * window took the event. Both pass mouse events to HandleMouse, where mouseHeld_ decides whether a
 * move drags or hovers and whether a release counts. Fingers go through HandleFinger, which keeps
 * their pointer ids in fingers_ from touch to lift. The last mouse place seen in the app window
 * serves wheel events and releases whose own place can't be worked out.
 */
#include "backends/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl/SdlDrivingControls.h"
#include "engine/Engine.h"

namespace backends {

SdlInput::SdlInput(SDL_Window* appWindow)
    : appWindow_(appWindow), appWindowId_(appWindow ? SDL_GetWindowID(appWindow) : 0) {}

bool SdlInput::IsAppWindow(Uint32 windowId) const {
    return !appWindow_ || windowId == appWindowId_;
}

// Shifts a point by the distance between the two windows' positions: with the other window at
// (500, 300) and the app's at (100, 100), its point (10, 20) becomes (410, 220). The result is
// empty when SDL no longer knows the window id.
std::optional<SDL_Point> SdlInput::InAppWindow(Uint32 windowId, int x, int y) const {
    if (IsAppWindow(windowId)) return SDL_Point{x, y};
    SDL_Window* other = SDL_GetWindowFromID(windowId);
    if (!other) return std::nullopt;
    int otherX = 0, otherY = 0, appX = 0, appY = 0;
    SDL_GetWindowPosition(other, &otherX, &otherY);
    SDL_GetWindowPosition(appWindow_, &appX, &appY);
    return SDL_Point{otherX + x - appX, otherY + y - appY};
}

// The engine's width is in pixels, so it is divided back into window points: 2000 pixels at a
// scale of 2 make 1000 points, with x 999 inside and 1000 outside.
bool SdlInput::InsideAppWindow(SDL_Point p, const engine::Engine& engine, Frame frame) const {
    const float width = static_cast<float>(engine.screen().width) / frame.pixelScale;
    return p.x >= 0 && p.y >= 0 && static_cast<float>(p.x) < width && p.y < frame.windowHeight;
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type,
                            engine::Engine& engine) {
    // SDL's touches made up from the mouse would double the mouse's own events.
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;
    // NaN compares false with both limits, so the clamping below could not be relied on to remove
    // it.
    if (std::isnan(finger.x) || std::isnan(finger.y)) return;
    const engine::Screen& screen = engine.screen();
    // SDL's shares run down from the top and the engine's y runs up: a y of 0.25 on a screen 800
    // high becomes 600.
    const engine::Vector2 point{std::clamp(finger.x, 0.0f, 1.0f) * screen.width,
                                (1.0f - std::clamp(finger.y, 0.0f, 1.0f)) * screen.height};
    if (type == SDL_FINGERDOWN) {
        if (fingers_.contains(finger.fingerId)) return;
        int id = 0;
        // Tries ids from 0 up until no held finger has the one tried; with 0 and 2 held, the new
        // finger gets 1. The break leaves before the loop's ++id, which would otherwise step past
        // the free id.
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (const auto& [held, pointer] : fingers_)
                taken = taken || pointer == id;
            if (!taken) break;
        }
        fingers_[finger.fingerId] = id;
        engine.input().PointerDown(point, id);
        return;
    }
    const auto it = fingers_.find(finger.fingerId);
    // A finger forgotten when focus was lost may still move or lift; without an id it has nothing
    // to report.
    if (it == fingers_.end()) return;
    const int id = it->second;
    if (type == SDL_FINGERMOTION) {
        engine.input().PointerMove(point, id);
    } else {
        // The id was copied above because erasing invalidates the iterator; from here on the next
        // finger may take it.
        fingers_.erase(it);
        engine.input().PointerUp(point, id);
    }
}

namespace {

// Flips y and scales to pixels: (10, 100) in a window 600 high at a scale of 2 becomes (20, 1000).
engine::Vector2 ToEngine(int x, int y, int windowHeight, float pixelScale) {
    return {static_cast<float>(x) * pixelScale, static_cast<float>(windowHeight - y) * pixelScale};
}

// A mouse event that SDL made up from a touch; the touch reaches the engine as the finger's own.
bool FromTouch(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return event.motion.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.which == SDL_TOUCH_MOUSEID;
        case SDL_MOUSEWHEEL:
            return event.wheel.which == SDL_TOUCH_MOUSEID;
        default:
            return false;
    }
}

}  // namespace

void SdlInput::PressMouse(int x, int y, engine::Engine& engine, Frame frame) {
    lastX_ = x, lastY_ = y;
    mouseHeld_ = true;
    engine.input().PointerDown(ToEngine(x, y, frame.windowHeight, frame.pixelScale));
}

void SdlInput::MoveMouse(int x, int y, engine::Engine& engine, Frame frame) {
    engine.input().PointerMove(ToEngine(x, y, frame.windowHeight, frame.pixelScale));
}

void SdlInput::ReleaseMouse(int x, int y, engine::Engine& engine, Frame frame) {
    mouseHeld_ = false;
    engine.input().PointerUp(ToEngine(x, y, frame.windowHeight, frame.pixelScale));
}

// Does nothing unless a press is held, so callers can use it at each doubtful event without
// checking first.
void SdlInput::CancelMouse(engine::Engine& engine) {
    if (!mouseHeld_) return;
    mouseHeld_ = false;
    engine.input().PointerCancel(0);
}

void SdlInput::HandleMouse(const SDL_Event& event, engine::Engine& engine, Frame frame) {
    if (FromTouch(event)) return;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.button != SDL_BUTTON_LEFT) break;
            if (IsAppWindow(event.button.windowID))
                PressMouse(event.button.x, event.button.y, engine, frame);
            else
                // The button went down again elsewhere: its release here was lost.
                CancelMouse(engine);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            // A release with no press held belongs to a press that began elsewhere or was already
            // cancelled, and must not reach the engine as a PointerUp.
            if (event.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
            const auto at = InAppWindow(event.button.windowID, event.button.x, event.button.y);
            // If the window of the release is gone, the press ends where the mouse was last seen,
            // so that it doesn't stay held.
            ReleaseMouse(at ? at->x : lastX_, at ? at->y : lastY_, engine, frame);
            break;
        }
        case SDL_MOUSEMOTION: {
            const auto at = InAppWindow(event.motion.windowID, event.motion.x, event.motion.y);
            if (at && IsAppWindow(event.motion.windowID)) lastX_ = at->x, lastY_ = at->y;
            // With no press held, a move is only a hover, and not even that while the left button
            // is down from a press begun elsewhere.
            if (!mouseHeld_) {
                if (IsAppWindow(event.motion.windowID) && !(event.motion.state & SDL_BUTTON_LMASK))
                    engine.input().Hover(ToEngine(event.motion.x, event.motion.y,
                                                  frame.windowHeight, frame.pixelScale));
                break;
            }
            if (!(event.motion.state & SDL_BUTTON_LMASK)) {
                CancelMouse(engine);
            } else if (at) {
                // Dragging out of the window cancels the press at the first move outside it. A
                // move whose place can't be told leaves the press as it is.
                if (InsideAppWindow(*at, engine, frame))
                    MoveMouse(at->x, at->y, engine, frame);
                else
                    CancelMouse(engine);
            }
            break;
        }
        default:
            break;
    }
}

void SdlInput::HandleTaken(const SDL_Event& event, engine::Engine& engine, int windowHeight,
                           float pixelScale) {
    const Frame frame{windowHeight, pixelScale};
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // What another window took begins no press of the app's.
            if (!FromTouch(event) && event.button.button == SDL_BUTTON_LEFT) CancelMouse(engine);
            break;
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            HandleMouse(event, engine, frame);
            break;
        default:
            break;
    }
}

bool SdlInput::Handle(const SDL_Event& event, engine::Engine& engine, int windowHeight,
                      float pixelScale) {
    const Frame frame{windowHeight, pixelScale};
    // The driving controls see the event first, whatever its type, and don't keep it from the
    // handling below.
    if (driving) driving->Handle(event);
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            HandleMouse(event, engine, frame);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger, event.type, engine);
            break;
        case SDL_MOUSEWHEEL: {
            if (FromTouch(event)) break;
            // SDL reverses the amounts when the system scrolls in the flipped direction; undoing
            // that gives the engine one sign convention.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            engine.input().Wheel(ToEngine(lastX_, lastY_, windowHeight, pixelScale),
                                 {event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            break;
        }
        case SDL_KEYDOWN:
            // Repeats are left out, so holding Escape goes back once.
            if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) engine.input().BackKey();
            // Held arrows repeat, a panel per repeat, as a held key does in a list.
            if (event.key.keysym.sym == SDLK_LEFT) engine.input().SidewaysKey(-1);
            if (event.key.keysym.sym == SDLK_RIGHT) engine.input().SidewaysKey(1);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SetFocus(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The releases of what is held now may never come; the engine lets go of every
                // pointer, and the next touch or press starts afresh.
                fingers_.clear();
                // Cleared directly, without CancelMouse, since SetFocus(false) below already makes
                // the engine let go.
                mouseHeld_ = false;
                if (driving) driving->ReleaseAll();
                engine.SetFocus(false);
            }
            // SDL keeps following a press that leaves the window while it still holds the
            // button (its release comes, wherever it happens); without that, nothing more of
            // this press will be heard.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE && IsAppWindow(event.window.windowID) &&
                mouseHeld_ && !(heldButtons() & SDL_BUTTON_LMASK))
                CancelMouse(engine);
            if (event.window.event == SDL_WINDOWEVENT_LEAVE && IsAppWindow(event.window.windowID))
                engine.input().PointerLeave();
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            break;
        default:
            break;
    }
    return true;
}

}  // namespace backends
