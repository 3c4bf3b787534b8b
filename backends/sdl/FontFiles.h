#pragma once

#include <string>
#include <string_view>

namespace backends {

// The system font file that stands in for one of the app's font resources.
std::string FontFileFor(std::string_view fontResource);

}  // namespace backends
