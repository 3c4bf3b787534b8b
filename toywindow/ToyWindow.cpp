#include "toywindow/ToyWindow.h"

#include <stdexcept>

#include "backends/sdl/Screenshot.h"
#include "backends/sdl/WindowRenderer.h"

namespace toywindow {

namespace {

bool IsKeyToToggle(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F2 && !event.key.repeat;
}

// The window an input or window event belongs to, or 0 for events of no window.
Uint32 WindowOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            return event.window.windowID;
        case SDL_MOUSEMOTION:
            return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID;
        case SDL_MOUSEWHEEL:
            return event.wheel.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event.key.windowID;
        case SDL_TEXTINPUT:
            return event.text.windowID;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return event.tfinger.windowID;
        default:
            return 0;
    }
}

bool IsFocusEvent(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                             event.window.event == SDL_WINDOWEVENT_FOCUS_LOST);
}

// The window that has the keyboard focus, or failing that the one about to get it.
Uint32 NextFocus() {
    if (SDL_Window* focused = SDL_GetKeyboardFocus()) return SDL_GetWindowID(focused);
    SDL_Event queued[32];
    const int n = SDL_PeepEvents(queued, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i)
        if (queued[i].window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            return queued[i].window.windowID;
    return 0;
}

}  // namespace

ToyWindow::ToyWindow(sim::VirtualWorld& world, const Options& options) : model_(world) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    const int anywhere = static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
    const SDL_Rect at = options.place.value_or(
        SDL_Rect{anywhere, anywhere, ToyWindowModel::kWidth, ToyWindowModel::kHeight});
    window_.reset(SDL_CreateWindow("Kelvan \u2013 virtual toy", at.x, at.y, at.w, at.h,
                                   SDL_WINDOW_RESIZABLE));
    if (window_) {
        // No vsync: the app window's loop paces both windows.
        renderer_.reset(backends::CreateWindowRenderer(window_.get(), options.software, false));
    }
    if (!renderer_) {
        const std::string error = SDL_GetError();
        renderer_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("SDL toy window: " + error);
    }
    SDL_SetWindowMinimumSize(window_.get(), ToyWindowModel::kWidth / 2,
                             ToyWindowModel::kHeight / 2);
    // A resized window shows the same picture scaled; SDL maps the pointer back for us.
    SDL_RenderSetLogicalSize(renderer_.get(), ToyWindowModel::kWidth, ToyWindowModel::kHeight);
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
    view_ = std::make_unique<ToyWindowView>(renderer_.get());
    if (options.beside) appWindowId_ = SDL_GetWindowID(options.beside);
    focus_ = std::make_unique<SharedFocus>(appWindowId_, windowId());
}

ToyWindow::~ToyWindow() {
    view_.reset();
    renderer_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void ToyWindow::Show() {
    shown_ = true;
    drawn_.reset();
    SDL_ShowWindow(window_.get());
}

void ToyWindow::Hide() {
    shown_ = false;
    model_.PointerLeft();
    SDL_HideWindow(window_.get());
}

bool ToyWindow::HandleFocus(SDL_Event& event) {
    const bool gained = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    switch (focus_->OnFocusEvent(gained, event.window.windowID, NextFocus())) {
        case SharedFocus::Verdict::Drop:
            return true;
        case SharedFocus::Verdict::ForApp:
            event.window.windowID = appWindowId_;
            return false;
        case SharedFocus::Verdict::NotOurs:
            break;
    }
    return false;
}

bool ToyWindow::HandleEvent(SDL_Event& event) {
    if (IsFocusEvent(event)) return HandleFocus(event);
    if (IsKeyToToggle(event)) {
        if (shown_)
            Hide();
        else
            Show();
        return true;
    }
    if (WindowOf(event) != windowId()) return false;
    const auto at = [](int x, int y) {
        return Point{static_cast<float>(x), static_cast<float>(y)};
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                model_.PointerDown(at(event.button.x, event.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                model_.PointerUp(at(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            model_.PointerMove(at(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // The mouse state is in window points; the model works in the picture's pixels.
            float px = 0.0f, py = 0.0f;
            SDL_RenderWindowToLogical(renderer_.get(), x, y, &px, &py);
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            model_.Wheel({px, py}, event.wheel.preciseY * flip);
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) Hide();
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED)
                drawn_.reset();
            // A drag goes on outside the window (SDL keeps the mouse); a hover does not.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE &&
                model_.dragging() == ToyWindowModel::Drag::None && !model_.pressed())
                model_.PointerLeft();
            break;
        default:
            break;
    }
    return true;
}

void ToyWindow::Render() {
    view_->Draw(model_);
}

void ToyWindow::Draw() {
    if (!shown_) return;
    ToyWindowModel::Look look = model_.CurrentLook();
    if (drawn_ == look) return;
    Render();
    SDL_RenderPresent(renderer_.get());
    drawn_ = std::move(look);
}

bool ToyWindow::SaveScreenshot(const std::string& path) {
    Render();
    const bool saved = backends::SaveScreenshot(renderer_.get(), path);
    SDL_RenderPresent(renderer_.get());
    drawn_ = model_.CurrentLook();
    return saved;
}

}  // namespace toywindow
