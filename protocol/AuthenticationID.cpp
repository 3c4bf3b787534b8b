#include "protocol/AuthenticationID.h"

#include <algorithm>
#include <cstdint>

#include "protocol/BLEConstants.h"

namespace kelvan {

namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// 64-bit FNV-1a: small, with no platform in it, so a phone keeps its id across runs.
std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

std::string MakeAuthenticationID(std::string_view fullMobileDeviceID) {
    std::string id;
    id.reserve(BLEConstants::DEVICE_ID_BYTES_FOR_AUTHENTICATION);
    for (const char c : fullMobileDeviceID) {
        if (id.size() == BLEConstants::DEVICE_ID_BYTES_FOR_AUTHENTICATION) break;
        if (c != '-') id.push_back(c);
    }
    return id;
}

DerivedAuthenticationID DeriveAuthenticationID(std::string_view fullMobileDeviceID) {
    constexpr std::size_t kDigits = BLEConstants::DEVICE_ID_BYTES_FOR_AUTHENTICATION;
    DerivedAuthenticationID derived;
    derived.id = MakeAuthenticationID(fullMobileDeviceID);
    if (std::ranges::all_of(derived.id, IsHexDigit)) {
        if (derived.id.size() < kDigits) {
            derived.source = AuthenticationIDSource::PaddedDeviceDigits;
            derived.id.resize(kDigits, '0');
        }
        return derived;
    }
    constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t hash = Fnv1a(fullMobileDeviceID);
    derived.id.assign(kDigits, '0');
    for (std::size_t i = kDigits; i-- > 0; hash >>= 4)
        derived.id[i] = kHex[hash & 0xF];
    derived.source = AuthenticationIDSource::Hash;
    return derived;
}

}  // namespace kelvan
