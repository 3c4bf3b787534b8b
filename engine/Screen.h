#pragma once

namespace engine {

// The device screen: size in pixels and density; set by the backend, read by the app.
struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 160.0f;
    // -1: never sleep, -2: the system's own setting; the backend honours it where it can.
    int sleepTimeout = -2;
    // The frame rate the app asks for; a desktop backend paces to it, capped by the display.
    // The headless clock steps at Engine::targetFrameRate instead.
    int requestedFrameRate = 60;

    float aspectRatio() const { return height > 0 ? static_cast<float>(width) / height : 0.0f; }
};

}  // namespace engine
