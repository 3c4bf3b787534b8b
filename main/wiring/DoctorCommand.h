#pragma once

#include <iosfwd>

namespace kelvan {

struct AppOptions;

// kelvan-app --doctor: checks the way to the toy (the virtual one, or over BlueZ with a short
// scan and a trial connection), prints what it found and why the toy is not there in words a
// parent understands. Returns 0 when a toy answered, 1 otherwise.
int RunDoctor(const AppOptions& options, std::ostream& out);

}  // namespace kelvan
