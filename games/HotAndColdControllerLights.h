#pragma once

namespace kelvan {

// The colour mode of the Hot and Cold light bars; the values are the light-bar template's
// child order (off, red, green, blue).
enum class LIGHT_COLOR : int {
    OFF = 0,
    RED = 1,
    GREEN = 2,
    BLUE = 3,
};

// What bar `index` of a column shows in a colour mode: green blinks in a checkerboard with the
// phase flag (even bars lit while it is true), red lights the hot (left) column only and blue
// the cold (right) one, both steadily; the other column and the off mode show off.
LIGHT_COLOR HotAndColdBarColor(LIGHT_COLOR mode, bool leftColumn, int index, bool phase);

}  // namespace kelvan
