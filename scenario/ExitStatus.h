#pragma once

namespace kelvan::scenario {

// The exit statuses of a scenario run.
enum ExitStatus : int {
    kEveryStepPassed = 0,
    kStepFailed = 1,        // a wait timed out or a click found no target
    kMalformed = 2,         // a bad option or a scenario that cannot be read or is malformed
    kOutputNotWritten = 3,  // the trace or a picture could not be written
};

}  // namespace kelvan::scenario
