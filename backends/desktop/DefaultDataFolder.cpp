#include "backends/desktop/DefaultDataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace backends {

namespace {

bool IsAbsoluteFolder(const char* folder) {
    return folder && folder[0] == '/';
}

// The account's home folder from the user database, for when HOME is unset.
std::string AccountHome() {
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return found->pw_dir;
}

std::filesystem::path SettingsFileOrNone(const std::filesystem::path& dataFolder) {
    return dataFolder.empty() ? dataFolder : SettingsFileIn(dataFolder);
}

}  // namespace

std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home) {
    if (IsAbsoluteFolder(xdgDataHome)) return std::filesystem::path(xdgDataHome) / "kelvan";
    if (IsAbsoluteFolder(home)) return std::filesystem::path(home) / ".local/share/kelvan";
    return {};
}

std::filesystem::path DefaultDataFolder() {
    const char* home = std::getenv("HOME");
    const std::string accountHome = IsAbsoluteFolder(home) ? std::string() : AccountHome();
    return DefaultDataFolder(std::getenv("XDG_DATA_HOME"),
                             accountHome.empty() ? home : accountHome.c_str());
}

std::filesystem::path SettingsFileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "settings";
}

std::filesystem::path DefaultSettingsPath() {
    return SettingsFileOrNone(DefaultDataFolder());
}

std::filesystem::path DefaultSettingsPath(const char* xdgDataHome, const char* home) {
    return SettingsFileOrNone(DefaultDataFolder(xdgDataHome, home));
}

}  // namespace backends
