#include "backends/desktop/DesktopDeviceInfo.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace backends {

namespace {

std::string ReadMachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        if (in && std::getline(in, id) && !id.empty() && id.size() < 256) return id;
    }
    return {};
}

std::string Locale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

// FNV-1a, 64 bits: enough to keep identifiers apart and to hide the machine id, which is all
// the identifier is for (it is no secret, only not the machine id itself).
std::uint64_t Fnv1a(std::string_view text, std::uint64_t seed) {
    std::uint64_t hash = 1469598103934665603ull ^ seed;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

DesktopDeviceInfo::DesktopDeviceInfo() : DesktopDeviceInfo(ReadMachineId(), Locale()) {}

DesktopDeviceInfo::DesktopDeviceInfo(std::string machineId, std::string locale)
    : identifier_(IdentifierOfMachine(machineId)), language_(LanguageOfLocale(locale)) {}

std::string DesktopDeviceInfo::IdentifierOfMachine(std::string_view machineId) {
    const std::string salted = "kelvan-device:" + std::string(machineId);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (std::uint64_t part : {Fnv1a(salted, 0), Fnv1a(salted, 0x9e3779b97f4a7c15ull)})
        for (int shift = 60; shift >= 0; shift -= 4)
            id += kDigits[(part >> shift) & 15];
    return id;
}

std::string DesktopDeviceInfo::LanguageOfLocale(std::string_view locale) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kLanguages{{
        {"en", "English"},
        {"fr", "French"},
        {"de", "German"},
        {"it", "Italian"},
        {"es", "Spanish"},
        {"pt", "Portuguese"},
        {"ru", "Russian"},
        {"ja", "Japanese"},
        {"ko", "Korean"},
        {"zh", "Chinese"},
        {"nl", "Dutch"},
    }};
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    for (const auto& [prefix, name] : kLanguages)
        if (code == prefix) return std::string(name);
    return "English";
}

}  // namespace backends
