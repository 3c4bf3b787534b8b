#pragma once

#include <cstdlib>
#include <string>

namespace soak {

// Whether this is the long run of `./kelvan soak` (KELVAN_SOAK set) rather than `./kelvan test`.
inline bool LongRun() {
    const char* soak = std::getenv("KELVAN_SOAK");
    return soak && *soak && std::string(soak) != "0";
}

}  // namespace soak
