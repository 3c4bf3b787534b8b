#include "backends/sdl/SdlDrivingControls.h"

#include <algorithm>
#include <cmath>

namespace backends {

namespace {

int Slot(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return 0;
        case SDL_CONTROLLER_BUTTON_B:
            return 1;
        case SDL_CONTROLLER_BUTTON_X:
            return 2;
        case SDL_CONTROLLER_BUTTON_Y:
            return 3;
        default:
            return -1;
    }
}

bool IsTurboButton(Uint8 button) {
    return button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER ||
           button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
}

bool IsDrivingKey(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_W:
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_S:
        case SDL_SCANCODE_D:
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return true;
        default:
            return false;
    }
}

}  // namespace

SdlDrivingControls::SdlDrivingControls() {
    // Without a display or a controller this fails harmlessly: the keys still drive.
    gameControllerStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!gameControllerStarted_) return;
    // Controllers already plugged in are announced as added devices once events are pumped.
    SDL_GameControllerEventState(SDL_ENABLE);
}

SdlDrivingControls::~SdlDrivingControls() {
    open_.clear();
    if (gameControllerStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

float SdlDrivingControls::Axis(Sint16 raw) {
    const float share = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return std::abs(share) < kDeadZone ? 0.0f : share;
}

void SdlDrivingControls::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (open_.contains(id)) {
        SDL_GameControllerClose(controller);
        return;
    }
    open_[id].reset(controller);
    pads_[id] = {};
}

bool SdlDrivingControls::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!IsDrivingKey(event.key.keysym.scancode)) return false;
            keys_[event.key.keysym.scancode] = event.type == SDL_KEYDOWN;
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            Open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            open_.erase(event.cdevice.which);
            pads_.erase(event.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const auto it = pads_.find(event.caxis.which);
            if (it == pads_.end()) return false;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                it->second.x = Axis(event.caxis.value);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                it->second.y = Axis(event.caxis.value);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto it = pads_.find(event.cbutton.which);
            if (it == pads_.end()) return false;
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            if (IsTurboButton(event.cbutton.button)) it->second.turbo = down;
            const int slot = Slot(event.cbutton.button);
            if (down && slot >= 0) presses_.push_back(slot);
            return true;
        }
        default:
            return false;
    }
}

void SdlDrivingControls::ReleaseAll() {
    keys_.clear();
    for (auto& [id, pad] : pads_)
        pad = {};
}

platform::DrivingControls::Held SdlDrivingControls::held() const {
    const auto down = [this](SDL_Scancode key) {
        const auto it = keys_.find(key);
        return it != keys_.end() && it->second;
    };
    Held out;
    const float right = (down(SDL_SCANCODE_RIGHT) || down(SDL_SCANCODE_D) ? 1.0f : 0.0f) -
                        (down(SDL_SCANCODE_LEFT) || down(SDL_SCANCODE_A) ? 1.0f : 0.0f);
    const float forward = (down(SDL_SCANCODE_UP) || down(SDL_SCANCODE_W) ? 1.0f : 0.0f) -
                          (down(SDL_SCANCODE_DOWN) || down(SDL_SCANCODE_S) ? 1.0f : 0.0f);
    out.horizontal = right;
    out.vertical = forward;
    out.turbo = down(SDL_SCANCODE_LSHIFT) || down(SDL_SCANCODE_RSHIFT);
    // Keys held win; otherwise the first controller whose stick is off centre.
    for (const auto& [id, pad] : pads_) {
        out.turbo = out.turbo || pad.turbo;
        if (right == 0 && forward == 0 && out.horizontal == 0 && out.vertical == 0 &&
            (pad.x != 0 || pad.y != 0)) {
            out.horizontal = pad.x;
            out.vertical = -pad.y;
        }
    }
    return out;
}

std::vector<int> SdlDrivingControls::TakeExpressionPresses() {
    std::vector<int> out;
    out.swap(presses_);
    return out;
}

}  // namespace backends
