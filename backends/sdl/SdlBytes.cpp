#include "backends/sdl/SdlBytes.h"

#include <limits>

namespace backends {

SDL_RWops* RWFromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        SDL_SetError("no bytes to read");
        return nullptr;
    }
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        SDL_SetError("too many bytes to read");
        return nullptr;
    }
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace backends
