#include "tools/settings/SettingsCommand.h"

#include <algorithm>
#include <string>

#include "backends/desktop/DefaultDataFolder.h"
#include "backends/desktop/FileSettingsStore.h"

namespace kelvan {

namespace {

constexpr std::size_t kMaxKeyBytes = 128;
constexpr std::size_t kMaxValueBytes = 4096;

bool IsKey(std::string_view key) {
    return !key.empty() && key.size() <= kMaxKeyBytes &&
           std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '.' || c == '-';
           });
}

int Usage(std::ostream& err, const std::string& problem) {
    err << "kelvan-settings: " << problem << "\n" << SettingsUsage();
    return 2;
}

}  // namespace

const char* SettingsUsage() {
    return "usage: kelvan-settings [--data-dir DIR] set KEY TEXT\n"
           "       kelvan-settings [--data-dir DIR] unset KEY\n";
}

int RunSettings(std::span<const std::string_view> args, const std::filesystem::path& defaultFile,
                std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << SettingsUsage();
        return 0;
    }
    std::filesystem::path file = defaultFile;
    if (args.size() >= 2 && args[0] == "--data-dir") {
        if (args[1].empty()) return Usage(err, "--data-dir needs a folder");
        file = backends::SettingsFileIn(args[1]);
        args = args.subspan(2);
    }
    if (args.empty()) return Usage(err, "no command");
    const std::string_view command = args[0];
    const bool set = command == "set";
    if (!set && command != "unset") return Usage(err, "unknown command");
    if (args.size() != (set ? 3u : 2u)) return Usage(err, "wrong number of arguments");
    const std::string_view key = args[1];
    if (!IsKey(key)) return Usage(err, "a key is 1 to 128 letters, digits, '_', '.' or '-'");
    if (set && args[2].size() > kMaxValueBytes)
        return Usage(err, "the text is longer than 4096 bytes");
    if (file.empty()) return Usage(err, "no home folder to find the settings in: give --data-dir");

    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    backends::FileSettingsStore settings(file);
    if (set)
        settings.SetString(key, args[2]);
    else
        settings.DeleteKey(key);
    if (!settings.Save()) {
        err << "kelvan-settings: " << file.string() << " could not be written\n";
        return 1;
    }
    out << key << (set ? " set in " : " removed from ") << file.string() << "\n";
    return 0;
}

}  // namespace kelvan
