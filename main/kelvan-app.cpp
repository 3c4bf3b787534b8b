// kelvan-app: the Kelvan companion app, in a window or headless (driven by a scenario file),
// with the virtual toy.
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameManager.h"
#include "engine/Log.h"
#include "main/AppOptions.h"
#include "main/wiring/CrashReport.h"
#include "main/wiring/DesktopSession.h"
#include "main/wiring/DoctorCommand.h"
#include "main/wiring/HeadlessApp.h"

namespace {

// A system language the app has no strings for is a fine device fact, but as an option it is
// more likely a typo: it runs, with a word on what the app knows.
void WarnOfUnknownLanguage(const std::string& language) {
    if (kelvan::GameManager::IsLanguageValid(language)) return;
    std::cerr << "kelvan-app: warning: --lang " << language << " is none of the app's languages (";
    const char* separator = "";
    for (const std::string_view known : kelvan::GameManager::LANGUAGES) {
        std::cerr << separator << known;
        separator = ", ";
    }
    std::cerr << "); a first launch starts in english\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = kelvan::ParseAppOptions(args);
    if (!parsed) {
        std::cerr << "kelvan-app: " << parsed.error().text() << "\n" << kelvan::AppUsage();
        return 2;
    }
    const kelvan::AppOptions& options = parsed.value();
    if (options.help) {
        std::cout << kelvan::AppUsage();
        return 0;
    }
    WarnOfUnknownLanguage(options.language);
    // Warnings and errors always reach standard error; KELVAN_LOG=1 adds every other line.
    const char* echo = std::getenv("KELVAN_LOG");
    const bool everything = echo && std::string_view(echo) == "1";
    engine::Debug::SetEcho(stderr,
                           everything ? engine::LogLevel::Information : engine::LogLevel::Warning);
    return kelvan::RunReportingCrashes([&options] {
        if (options.doctor) return kelvan::RunDoctor(options, std::cout);
        if (!options.headless) return kelvan::RunDesktop(options, std::cerr);
        return kelvan::RunHeadless(options, std::cerr);
    });
}
