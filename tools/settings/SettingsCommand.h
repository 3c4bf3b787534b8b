#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string_view>

namespace kelvan {

// Runs kelvan-settings with its arguments (without the program name): sets or removes one text
// setting in the app's settings file, such as the analytics endpoint and app key, while the app
// is not running. Values are never printed. Returns 0 done, 1 the file could not be written,
// 2 bad arguments (one line on err each time).
[[nodiscard]] int RunSettings(std::span<const std::string_view> args,
                              const std::filesystem::path& defaultFile, std::ostream& out,
                              std::ostream& err);

// The usage text.
const char* SettingsUsage();

}  // namespace kelvan
