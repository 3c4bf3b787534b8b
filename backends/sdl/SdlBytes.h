#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>

namespace backends {

// An SDL_RWops that reads the bytes where they are, for SDL's loaders (pictures, fonts,
// sounds); the bytes must outlive it. nullptr, with SDL's error set, when there are none or
// more than SDL can address.
SDL_RWops* RWFromBytes(std::span<const std::uint8_t> bytes);

}  // namespace backends
