#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace backends {

// BlueZ hands over what a device advertised as properties, not as bytes: this puts the
// advertisement records back together (flags, complete local name, 128-bit service UUIDs),
// for the central's advertisement callback. A UUID that is not 128-bit text is left out.
std::vector<std::uint8_t> AdvertisementRecords(const std::string& name,
                                               const std::vector<std::string>& serviceUuids);

}  // namespace backends
