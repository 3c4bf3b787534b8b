#pragma once

namespace engine {

// The device screen: size in pixels and density; set by the backend, read by the app.
struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 160.0f;
    // -1: never sleep; the app sets it, the backend honours it where it can.
    int sleepTimeout = -2;

    float aspectRatio() const { return height > 0 ? static_cast<float>(width) / height : 0.0f; }
};

}  // namespace engine
