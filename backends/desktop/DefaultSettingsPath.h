#pragma once

#include <filesystem>

namespace backends {

// Where the desktop app keeps its settings: $XDG_DATA_HOME/kelvan/settings, else
// ~/.local/share/kelvan/settings; empty when the environment names no home folder.
std::filesystem::path DefaultSettingsPath();

// The same from the given values of XDG_DATA_HOME and HOME (null when unset). Relative folders
// are ignored, as the XDG base directory rules ask.
std::filesystem::path DefaultSettingsPath(const char* xdgDataHome, const char* home);

}  // namespace backends
