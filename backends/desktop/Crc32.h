#pragma once

#include <cstdint>
#include <string_view>

namespace backends {

// The CRC-32 of bytes (the polynomial of zlib and PNG), to tell a whole file from a damaged one.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace backends
