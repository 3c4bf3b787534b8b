#include "protocol/UUID.h"

#include "protocol/AsciiText.h"
#include "protocol/BLEConstants.h"

namespace kelvan {

namespace {

constexpr std::size_t kShortIdLength = 4;

std::string Expanded(std::string_view uuid) {
    return uuid.size() == kShortIdLength ? FullUUID(uuid) : std::string(uuid);
}

}  // namespace

std::string FullUUID(std::string_view uuid) {
    std::string full;
    full.reserve(BLEConstants::FULL_UUID_PREFIX.size() + uuid.size() +
                 BLEConstants::FULL_UUID_SUFFIX.size());
    full.append(BLEConstants::FULL_UUID_PREFIX).append(uuid).append(BLEConstants::FULL_UUID_SUFFIX);
    return full;
}

bool IsEqual(std::string_view uuid1, std::string_view uuid2) {
    const std::string a = Expanded(uuid1);
    const std::string b = Expanded(uuid2);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

}  // namespace kelvan
