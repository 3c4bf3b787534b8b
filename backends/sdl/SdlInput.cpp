#include "backends/sdl/SdlInput.h"

#include "engine/Engine.h"

namespace backends {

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
            if (event.button.button != SDL_BUTTON_LEFT) break;
            lastX_ = event.button.x, lastY_ = event.button.y;
            engine.input().PointerDown(toEngine(lastX_, lastY_));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            lastX_ = event.button.x, lastY_ = event.button.y;
            engine.input().PointerUp(toEngine(lastX_, lastY_));
            break;
        case SDL_MOUSEMOTION:
            lastX_ = event.motion.x, lastY_ = event.motion.y;
            engine.input().PointerMove(toEngine(lastX_, lastY_));
            break;
        case SDL_MOUSEWHEEL: {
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
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.SetFocus(false);
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            break;
        default:
            break;
    }
    return true;
}

}  // namespace backends
