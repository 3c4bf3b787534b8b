#pragma once

#include <filesystem>

namespace backends {

// Where the desktop app keeps its data (settings, permissions, the virtual toy's memory, the
// analytics queue): $XDG_DATA_HOME/kelvan, else ~/.local/share/kelvan, the home folder taken
// from HOME or, when that is unset, from the user database; empty when no home folder is named.
std::filesystem::path DefaultDataFolder();

// The same from the given values of XDG_DATA_HOME and HOME (null when unset). Relative folders
// are ignored, as the XDG base directory rules ask.
std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home);

// The settings file of a data folder.
std::filesystem::path SettingsFileIn(const std::filesystem::path& dataFolder);

// The settings file of the default data folder; empty when there is none.
std::filesystem::path DefaultSettingsPath();
std::filesystem::path DefaultSettingsPath(const char* xdgDataHome, const char* home);

}  // namespace backends
