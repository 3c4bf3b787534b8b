#pragma once

#include <optional>

#include "toywindow/ToyWindowModel.h"

namespace toywindow {

// Where the app's window and the toy window go on a screen: side by side, centred as a pair,
// neither covering the other. The app window keeps the size asked for as far as the screen
// allows; the toy window gives way first (down to two thirds of its size, where its print still
// reads), then the app window shrinks, keeping its shape.
struct WindowPlacement {
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
        friend bool operator==(const Box&, const Box&) = default;
    };
    Box app;
    Box toy;
    bool overlap = false;  // the screen is too small for both, even shrunk
};

struct PlacementRequest {
    WindowPlacement::Box screen;  // the usable area of the screen
    int appWidth = 1280, appHeight = 720;
    // The app's picture size must stay as asked (a screenshot), whatever the screen.
    bool appSizeFixed = false;
    // Height of a window's title bar, which the system adds above each window.
    int titleBar = 0;
};

inline constexpr int kGapBetweenWindows = 16;
inline constexpr int kSmallestAppWidth = 640;
inline constexpr int kSmallestToyWidth = ToyWindowModel::kWidth * 2 / 3;

WindowPlacement PlaceWindows(const PlacementRequest& request);

// The usable area of the first display; nullopt without one (SDL's video must be running).
std::optional<WindowPlacement::Box> UsableScreen();

}  // namespace toywindow
