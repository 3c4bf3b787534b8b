/*
 * Feeds arbitrary text to the scenario parser and checks that steps have strictly rising line
 * numbers within the text, or that an error carries a message and a line in range.
 */
#include <algorithm>
#include <variant>

#include "fuzz/FuzzTargets.h"
#include "scenario/Scenario.h"

namespace kelvan::fuzz {

// A scenario file's text: steps in line order, or the first bad line.
void ScenarioFile(Bytes data) {
    const std::string_view text = AsText(data);
    const auto parsed = kelvan::scenario::ParseScenario(text);
    // The last line needs no newline: "a\nb" has one newline and counts as two lines.
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (const auto* steps = std::get_if<std::vector<kelvan::scenario::Step>>(&parsed)) {
        KELVAN_FUZZ_CHECK(!steps->empty());
        int previous = 0;
        for (const auto& step : *steps) {
            KELVAN_FUZZ_CHECK(step.line > previous && step.line <= lines);
            previous = step.line;
        }
        return;
    }
    const auto& error = std::get<kelvan::scenario::ParseError>(parsed);
    KELVAN_FUZZ_CHECK(error.line >= 0 && error.line <= lines);
    KELVAN_FUZZ_CHECK(!error.message.empty());
}

}  // namespace kelvan::fuzz
