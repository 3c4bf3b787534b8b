#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sim/Firmware.h"
#include "toywindow/Shapes.h"

namespace sim {
class VirtualWorld;
}

namespace toywindow {

// The toy's three lights, as the app's ball games use them.
inline constexpr std::size_t kShownLeds = 3;

// What the window tells about the toy in words, numbers and colours.
struct ToyStatus {
    // Short facts joined by " · ", the link first: "connected · paired · docked".
    std::string state;
    // The high-level sequence playing by its name, or empty.
    std::string sequence;
    // What its two audio channels play, or empty.
    std::string sound;
    int batteryPercent = 0;
    int squeakLevel = 0;
    std::array<Rgba, kShownLeds> leds{};
    friend bool operator==(const ToyStatus&, const ToyStatus&) = default;
};

ToyStatus DescribeToy(const sim::VirtualWorld& world);

// The catalogue name of a sequence id ("e_HLS_Dance_01"), or "sequence N" past the catalogue.
std::string SequenceName(std::uint16_t id);

// A light's colour at its intensity: dark when off, the full glow at 255.
Rgba LedColour(const sim::Led& led);
inline constexpr Rgba kLedOff{52, 62, 74, 255};
inline constexpr Rgba kLedLit{110, 255, 214, 255};

}  // namespace toywindow
