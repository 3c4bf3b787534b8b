#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "backends/common/SettingsMap.h"

namespace backends {

// Settings files are refused above this size, both when read and when written, so that
// everything the store writes it can read back and a runaway file cannot exhaust memory.
inline constexpr std::size_t kMaxSettingsFileBytes = 8u << 20;

// A settings file's text, or why it is not one (with the line where that was found).
struct DecodedSettings {
    std::optional<SettingsMap> settings;
    std::string error;
};

// The settings file's text form: see FileSettingsStore. Plain ASCII, one line per entry.
std::string EncodeSettings(const SettingsMap& settings);
DecodedSettings DecodeSettings(std::string_view text);

}  // namespace backends
