#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvan::scenario {

// Fault rates for the virtual toy's link: the probabilities per notification (drop,
// duplicate, delay, truncate) or per write (writeFail), 0..1.
struct FaultRates {
    double drop = 0;
    double duplicate = 0;
    double truncate = 0;
    double disconnectEvery = 0;  // seconds between random disconnects on average; 0: none
    double writeFail = 0;        // the write is refused: "Failed to write characteristic"
    double delay = 0;
    double delaySeconds = 0.25;  // how late a delayed notification comes
    double connectFail = 0;      // per connection asked of the toy: it does not answer
};

// One line of a scenario file: what to do, or what to wait for.
struct Step {
    enum class Kind {
        Wait,
        UntilShown,
        UntilHidden,
        UntilInteractable,
        UntilVisible,
        UntilScene,
        UntilTx,
        Click,
        ClickLink,
        Scroll,
        Hover,
        Back,
        Joystick,
        Focus,
        Pause,
        Permission,
        Bluetooth,
        Toy,
        Faults,
        Draw,
    };
    Kind kind = Kind::Wait;
    int line = 0;                               // in the scenario file, from 1
    double seconds = 0;                         // Wait
    double timeout = 30;                        // the Until steps
    std::string target;                         // object, scene, permission answer or toy action
    std::string link;                           // ClickLink, UntilVisible: a link of the label
    double notches = 0;                         // Scroll: wheel notches, positive toward the end
    std::vector<std::uint8_t> packet;           // UntilTx
    std::optional<std::array<float, 2>> stick;  // Joystick; none: let go
    bool flag = false;                          // Focus, Pause, Bluetooth, Draw
    std::array<double, 2> at{};                 // Toy "ball", "obstacle" (its centre)
    int level = 0;      // Toy "battery" and "squeak"; for "obstacle", which one (from 0)
    FaultRates faults;  // Faults
};

struct ParseError {
    int line = 0;  // 0: the scenario as a whole
    std::string message;
};

// The longest line a scenario may hold, in bytes; a step needs far less.
inline constexpr std::size_t kMaxScenarioLineLength = 4096;

// Reads a scenario: JSON Lines, one step per line; blank lines are skipped. The first bad
// line stops the reading with its number and what is wrong with it; a scenario without a
// single step is malformed as a whole.
[[nodiscard]] std::variant<std::vector<Step>, ParseError> ParseScenario(std::string_view text);

}  // namespace kelvan::scenario
