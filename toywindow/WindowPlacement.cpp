#include "toywindow/WindowPlacement.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace toywindow {

namespace {

constexpr int kToyWidth = ToyWindowModel::kWidth;
constexpr int kToyHeight = ToyWindowModel::kHeight;

int Scaled(int length, double by) {
    return static_cast<int>(std::floor(length * by));
}

// The toy window's height for a width, keeping its picture's shape.
int ToyHeightFor(int width) {
    return Scaled(width, static_cast<double>(kToyHeight) / kToyWidth);
}

// The app window shrunk (never grown) to fit the width and height, keeping its shape.
void FitApp(int& w, int& h, int maxW, int maxH) {
    const double by = std::min({1.0, static_cast<double>(maxW) / w, static_cast<double>(maxH) / h});
    if (by >= 1.0) return;
    w = std::max(1, Scaled(w, by));
    h = std::max(1, Scaled(h, by));
}

}  // namespace

WindowPlacement PlaceWindows(const PlacementRequest& request) {
    const WindowPlacement::Box& screen = request.screen;
    const int usableHeight = std::max(1, screen.h - request.titleBar);
    int appW = std::max(1, request.appWidth), appH = std::max(1, request.appHeight);
    if (!request.appSizeFixed) FitApp(appW, appH, screen.w, usableHeight);

    // The toy window as large as fits beside the app, but no larger than its picture.
    const int tallestToy = std::min(kToyWidth, Scaled(usableHeight, 1.0 * kToyWidth / kToyHeight));
    int toyW = std::min(tallestToy, screen.w - appW - kGapBetweenWindows);
    if (toyW < kSmallestToyWidth && !request.appSizeFixed) {
        // The app window gives way, down to its smallest.
        const int room = screen.w - kGapBetweenWindows - std::min(kSmallestToyWidth, tallestToy);
        FitApp(appW, appH, std::max(room, std::min(appW, kSmallestAppWidth)), usableHeight);
        toyW = std::min(tallestToy, screen.w - appW - kGapBetweenWindows);
    }
    WindowPlacement out;
    out.overlap = toyW < std::min(kSmallestToyWidth, tallestToy);
    toyW = std::max(toyW, std::min(kSmallestToyWidth, tallestToy));
    const int toyH = ToyHeightFor(toyW);

    const int pairW = appW + kGapBetweenWindows + toyW;
    const int left = screen.x + std::max(0, (screen.w - pairW) / 2);
    const int tallest = std::max(appH, toyH);
    const int top = screen.y + request.titleBar + std::max(0, (usableHeight - tallest) / 2);
    out.app = {left, top, appW, appH};
    // Too small for both: the toy window keeps to the screen's right edge, over the app's.
    const int toyX =
        out.overlap ? screen.x + std::max(0, screen.w - toyW) : left + appW + kGapBetweenWindows;
    out.toy = {toyX, top, toyW, toyH};
    return out;
}

std::optional<WindowPlacement::Box> UsableScreen() {
    SDL_Rect r{};
    if (SDL_GetNumVideoDisplays() < 1 || SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 ||
        r.h <= 0)
        return std::nullopt;
    return WindowPlacement::Box{r.x, r.y, r.w, r.h};
}

}  // namespace toywindow
