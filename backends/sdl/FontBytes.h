#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace backends {

// The bytes of a font resource, shared by every size opened from them and kept while any of
// those lives.
using FontBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

}  // namespace backends
