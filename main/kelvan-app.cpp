// kelvan-app: the Kelvan companion app. For now it runs headless, driven by a scenario file,
// with the virtual toy; the desktop window comes with the front-end work.
#include <iostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "main/wiring/HeadlessApp.h"
#include "scenario/AppOptions.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = kelvan::ParseAppOptions(args);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "kelvan-app: " << *error << "\n" << kelvan::AppUsage();
        return 2;
    }
    const auto& options = std::get<kelvan::AppOptions>(parsed);
    if (options.help) {
        std::cout << kelvan::AppUsage();
        return 0;
    }
    if (!options.headless) {
        std::cout << "kelvan-app: the Kelvan companion app. The desktop window is not built yet; "
                     "run it headless:\n"
                  << kelvan::AppUsage();
        return 0;
    }
    if (const char* echo = std::getenv("KELVAN_LOG"); echo && *echo == '1')
        engine::Debug::SetEcho(stderr);
    return kelvan::RunHeadless(options, std::cerr);
}
