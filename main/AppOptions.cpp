#include "main/AppOptions.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace kelvan {

namespace {

template <typename T>
bool ReadNumber(const std::string& text, T& value, T min, T max) {
    T parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Written so that a NaN, which compares false with everything, is out of range too.
    if (error != std::errc{} || end != text.data() + text.size() ||
        !(parsed >= min && parsed <= max))
        return false;
    value = parsed;
    return true;
}

bool ReadScreen(const std::string& text, AppOptions& o) {
    // WxH@DPI, e.g. 1920x1080@440.
    const auto x = text.find('x');
    const auto at = text.find('@');
    if (x == std::string::npos || at == std::string::npos || at < x) return false;
    return ReadNumber(text.substr(0, x), o.screenWidth, 1, 16384) &&
           ReadNumber(text.substr(x + 1, at - x - 1), o.screenHeight, 1, 16384) &&
           ReadNumber(text.substr(at + 1), o.screenDpi, 1.0f, 2000.0f);
}

bool ReadWindow(const std::string& text, AppOptions& o) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ReadNumber(text.substr(0, x), o.windowWidth, 64, 16384) &&
           ReadNumber(text.substr(x + 1), o.windowHeight, 64, 16384);
}

}  // namespace

std::string AppUsage() {
    return "usage: kelvan-app [--headless --scenario FILE --trace OUT] [--data-dir DIR] "
           "[--toy-state DIR]\n"
           "                  [--toy sim|bluez] [--lang LANGUAGE] [--device-id TEXT] [--fps N]\n"
           "                  [--seed N] [--screen WxH@DPI] [--adapter NAME] [--realtime]\n"
           "       kelvan-app [--window WxH] [--fullscreen] [--no-toy-window] [--ball-debug]\n"
           "                  [--record FILE]\n"
           "                  [--scenario FILE --screenshot OUT.png --screenshot-toy OUT.png] "
           "[...]\n"
           "       kelvan-app [--show-core-services | --show-age-verification] [...]\n"
           "       kelvan-app [--start-scene NAME] [...]\n"
           "       kelvan-app --doctor [--toy sim|bluez] [--adapter NAME] [--lang LANGUAGE]\n";
}

engine::Result<AppOptions> ParseAppOptions(const std::vector<std::string>& args) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        // An empty text never names a file or folder: without this, --data-dir "" would
        // quietly mean the default folder.
        auto text = [&](std::string& into, std::string_view what) -> engine::Result<> {
            if (!value(into)) return engine::Error(a + " needs " + std::string(what));
            if (into.empty())
                return engine::Error(a + " needs " + std::string(what) + ", not an empty text");
            return {};
        };
        std::string v;
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--doctor") {
            o.doctor = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scenario") {
            KELVAN_TRY(text(o.scenario, "a file"));
        } else if (a == "--trace") {
            KELVAN_TRY(text(o.trace, "a file"));
        } else if (a == "--data-dir") {
            KELVAN_TRY(text(o.dataDir, "a folder"));
        } else if (a == "--toy-state") {
            KELVAN_TRY(text(o.toyState, "a folder"));
        } else if (a == "--toy") {
            if (!value(v)) return engine::Error("--toy needs sim or bluez");
            if (v == "sim")
                o.toy = ToyBackend::Sim;
            else if (v == "bluez")
                o.toy = ToyBackend::Bluez;
            else
                return engine::Error("--toy " + v + ": the toy is sim (the virtual toy) or bluez");
        } else if (a == "--adapter") {
            KELVAN_TRY(text(o.adapter, "a name, e.g. hci0"));
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--lang") {
            KELVAN_TRY(text(o.language, "a language"));
        } else if (a == "--device-id") {
            KELVAN_TRY(text(o.deviceId, "a text"));
        } else if (a == "--fps") {
            if (!value(v) || !ReadNumber(v, o.fps, 1, 1000))
                return engine::Error("--fps needs a number from 1 to 1000");
        } else if (a == "--seed") {
            if (!value(v) || !ReadNumber(v, o.seed, 0u, 0xFFFFFFFFu))
                return engine::Error("--seed needs a whole number");
        } else if (a == "--screen") {
            if (!value(v) || !ReadScreen(v, o))
                return engine::Error("--screen needs WxH@DPI, e.g. 1920x1080@440");
        } else if (a == "--window") {
            if (!value(v) || !ReadWindow(v, o))
                return engine::Error("--window needs WxH, e.g. 1280x720");
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--screenshot") {
            KELVAN_TRY(text(o.screenshot, "a file"));
        } else if (a == "--no-toy-window") {
            o.toyWindow = false;
        } else if (a == "--ball-debug") {
            o.ballDebug = true;
        } else if (a == "--start-scene") {
            KELVAN_TRY(text(o.startScene, "a scene name, e.g. PhotoboothScene"));
        } else if (a == "--record") {
            KELVAN_TRY(text(o.record, "a file"));
        } else if (a == "--screenshot-toy") {
            KELVAN_TRY(text(o.screenshotToy, "a file"));
        } else if (a == "--show-core-services" || a == "--show-age-verification") {
            if (o.showCoreScreens != AppOptions::CoreScreens::None)
                return engine::Error(
                    "--show-core-services and --show-age-verification exclude "
                    "each other; give one");
            o.showCoreScreens = a == "--show-core-services"
                                    ? AppOptions::CoreScreens::Services
                                    : AppOptions::CoreScreens::AgeVerification;
        } else {
            return engine::Error("unknown option " + a);
        }
    }
    if (o.headless && !o.help && (o.scenario.empty() || o.trace.empty()))
        return engine::Error("--headless needs --scenario FILE and --trace OUT");
    if (!o.screenshot.empty() && (o.headless || o.scenario.empty()))
        return engine::Error("--screenshot needs --scenario FILE and the window (no --headless)");
    if (!o.screenshotToy.empty() && (o.headless || o.scenario.empty()))
        return engine::Error(
            "--screenshot-toy needs --scenario FILE and the window (no --headless)");
    if (!o.record.empty() && o.headless)
        return engine::Error("--record needs the window (no --headless)");
    if (!o.screenshotToy.empty() && !o.toyWindow)
        return engine::Error("--screenshot-toy needs the toy window (no --no-toy-window)");
    return o;
}

}  // namespace kelvan
