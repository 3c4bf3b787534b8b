#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace screenshots {

// One screen of the app that a person can reach: how to get there from a fresh install, the
// objects that must be drawn on screen there and those that must not show.
struct ScreenState {
    std::string name;
    std::string scenario;                // JSON Lines steps
    std::vector<std::string> landmarks;  // names or paths ("toyConnectedPopup/Window")
    std::vector<std::string> absent;     // names or paths of objects that exist but stay hidden
    // The main menu: the panel nearest the middle sits in the middle and is drawn.
    bool centredMenuPanel = false;
    // The scene the app opens with (--start-scene), for screens reached from the test menu;
    // empty: the usual start.
    std::string startScene{};
};

// Test output names a state by its name.
inline void PrintTo(const ScreenState& state, std::ostream* out) {
    *out << state.name;
}

// Every scene and popup that the app reaches so far.
const std::vector<ScreenState>& AllScreenStates();

}  // namespace screenshots
