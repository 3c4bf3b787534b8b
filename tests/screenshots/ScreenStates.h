#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "main/AppOptions.h"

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
    // More steps after the scenario, made from its trace so far (an answer read from it).
    std::function<std::string(std::string_view trace)> then = nullptr;
    // Laid out with the 4:3 size of a tablet in mind; every state is drawn at it.
    bool alsoFourByThree = false;
    // The core library's screens shown over the app from its start.
    kelvan::AppOptions::CoreScreens coreScreens = kelvan::AppOptions::CoreScreens::None;
    // The scene the app opens with (--start-scene), for screens reached from the test menu;
    // empty: the usual start.
    std::string startScene{};
    // The system language the app starts in (its English name).
    std::string language = "English";
};

// Test output names a state by its name.
inline void PrintTo(const ScreenState& state, std::ostream* out) {
    *out << state.name;
}

// Every scene and popup that the app reaches so far.
const std::vector<ScreenState>& AllScreenStates();
// The states that are drawn at the 4:3 size too: all of them.
std::vector<ScreenState> FourByThreeScreenStates();

}  // namespace screenshots
