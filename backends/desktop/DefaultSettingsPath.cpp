#include "backends/desktop/DefaultSettingsPath.h"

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

}  // namespace

std::filesystem::path DefaultSettingsPath(const char* xdgDataHome, const char* home) {
    if (IsAbsoluteFolder(xdgDataHome))
        return std::filesystem::path(xdgDataHome) / "kelvan/settings";
    if (IsAbsoluteFolder(home)) return std::filesystem::path(home) / ".local/share/kelvan/settings";
    return {};
}

std::filesystem::path DefaultSettingsPath() {
    const char* home = std::getenv("HOME");
    const std::string accountHome = IsAbsoluteFolder(home) ? std::string() : AccountHome();
    return DefaultSettingsPath(std::getenv("XDG_DATA_HOME"),
                               accountHome.empty() ? home : accountHome.c_str());
}

}  // namespace backends
