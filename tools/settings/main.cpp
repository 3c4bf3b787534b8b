#include <iostream>
#include <string_view>
#include <vector>

#include "backends/desktop/DefaultDataFolder.h"
#include "tools/settings/SettingsCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return kelvan::RunSettings(args, backends::DefaultSettingsPath(), std::cout, std::cerr);
}
