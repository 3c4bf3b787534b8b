#include "backends/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace backends {

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& finger, Uint32 type,
                            engine::Engine& engine) {
    // SDL's touches made up from the mouse would double the mouse's own events.
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;
    if (std::isnan(finger.x) || std::isnan(finger.y)) return;
    const engine::Screen& screen = engine.screen();
    const engine::Vector2 point{std::clamp(finger.x, 0.0f, 1.0f) * screen.width,
                                (1.0f - std::clamp(finger.y, 0.0f, 1.0f)) * screen.height};
    if (type == SDL_FINGERDOWN) {
        if (fingers_.contains(finger.fingerId)) return;
        int id = 0;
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
    if (it == fingers_.end()) return;
    const int id = it->second;
    if (type == SDL_FINGERMOTION) {
        engine.input().PointerMove(point, id);
    } else {
        fingers_.erase(it);
        engine.input().PointerUp(point, id);
    }
}

bool SdlInput::Handle(const SDL_Event& event, engine::Engine& engine, int windowHeight,
                      float pixelScale) {
    const auto toEngine = [&](int x, int y) {
        return engine::Vector2{static_cast<float>(x) * pixelScale,
                               static_cast<float>(windowHeight - y) * pixelScale};
    };
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // A touch reaches the engine as the finger's own events.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            if (event.button.button != SDL_BUTTON_LEFT) break;
            lastX_ = event.button.x, lastY_ = event.button.y;
            engine.input().PointerDown(toEngine(lastX_, lastY_));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            if (event.button.button != SDL_BUTTON_LEFT) break;
            lastX_ = event.button.x, lastY_ = event.button.y;
            engine.input().PointerUp(toEngine(lastX_, lastY_));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            lastX_ = event.motion.x, lastY_ = event.motion.y;
            engine.input().PointerMove(toEngine(lastX_, lastY_));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger, event.type, engine);
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            engine.input().Wheel(toEngine(lastX_, lastY_),
                                 {event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat) engine.input().BackKey();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SetFocus(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The lifts of fingers held now may never come; the next touch starts afresh.
                fingers_.clear();
                engine.SetFocus(false);
            }
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            break;
        default:
            break;
    }
    return true;
}

}  // namespace backends
