#pragma once

#include <string>
#include <string_view>

#include "engine/Log.h"

namespace sim {

// A line of the virtual toy's own in the device log.
inline void ToyLog(std::string_view text) {
    engine::Debug::Log("Virtual toy: " + std::string(text));
}

}  // namespace sim
