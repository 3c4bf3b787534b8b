#include "backends/bluez/AdvertisementRecords.h"

#include <cctype>
#include <optional>

namespace backends {

namespace {

constexpr std::uint8_t kFlagsType = 0x01;
constexpr std::uint8_t kGeneralDiscoverableNoClassic = 0x06;
constexpr std::uint8_t kCompleteServiceList128Type = 0x07;
constexpr std::uint8_t kCompleteLocalNameType = 0x09;
// One record's length byte counts its type byte too.
constexpr std::size_t kLongestRecord = 254;

std::optional<std::vector<std::uint8_t>> UuidLittleEndian(const std::string& uuid) {
    std::vector<std::uint8_t> bytes;
    int high = -1;
    for (char ch : uuid) {
        if (ch == '-') continue;
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return std::nullopt;
        const int digit = std::isdigit(static_cast<unsigned char>(ch))
                              ? ch - '0'
                              : std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (bytes.size() != 16 || high >= 0) return std::nullopt;
    return std::vector<std::uint8_t>(bytes.rbegin(), bytes.rend());
}

}  // namespace

std::vector<std::uint8_t> AdvertisementRecords(const std::string& name,
                                               const std::vector<std::string>& serviceUuids) {
    std::vector<std::uint8_t> data{2, kFlagsType, kGeneralDiscoverableNoClassic};
    if (!name.empty()) {
        const std::string kept = name.substr(0, kLongestRecord - 1);
        data.push_back(static_cast<std::uint8_t>(kept.size() + 1));
        data.push_back(kCompleteLocalNameType);
        data.insert(data.end(), kept.begin(), kept.end());
    }
    std::vector<std::uint8_t> services;
    for (const std::string& uuid : serviceUuids) {
        const auto bytes = UuidLittleEndian(uuid);
        if (!bytes || services.size() + 16 > kLongestRecord - 1) continue;
        services.insert(services.end(), bytes->begin(), bytes->end());
    }
    if (!services.empty()) {
        data.push_back(static_cast<std::uint8_t>(services.size() + 1));
        data.push_back(kCompleteServiceList128Type);
        data.insert(data.end(), services.begin(), services.end());
    }
    return data;
}

}  // namespace backends
