#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Result.h"
#include "main/kit/ToyBackend.h"

namespace kelvan {

// What kelvan-app was asked to do, read from its command line.
struct AppOptions {
    bool help = false;
    bool doctor = false;  // --doctor: check the way to the toy and say why it is not there
    bool headless = false;
    std::string scenario;              // --scenario FILE
    std::string trace;                 // --trace OUT ("-": standard output)
    std::string dataDir;               // --data-dir DIR; empty: the XDG data folder
    std::string toyState;              // --toy-state DIR; empty: inside the data folder
    ToyBackend toy = ToyBackend::Sim;  // --toy sim|bluez
    std::string adapter;               // --adapter NAME, with --toy bluez; empty: the first adapter
    // --realtime: scenario frames paced to the wall clock, for a toy outside the process.
    bool realtime = false;
    std::string language = "English";  // --lang, the system language's English name
    std::string deviceId = "5f3c2a9e-71b4-4d0a-9c1e-2b7d8e6f4a10";
    int fps = 60;
    std::uint32_t seed = 1;
    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 160;
    int windowWidth = 1280;  // --window WxH
    int windowHeight = 720;
    bool fullscreen = false;    // --fullscreen
    std::string screenshot;     // --screenshot OUT.png, with --scenario: the last frame
    bool toyWindow = true;      // --no-toy-window hides the virtual toy's window
    std::string screenshotToy;  // --screenshot-toy OUT.png, with --scenario: the toy window's
    bool ballDebug = false;     // --ball-debug: the ball games' developer panel, for this run
    // The core library's screens over the app from its start, for looking at them and for
    // scenarios: the privacy and consumer-care screens, or the age check alone.
    enum class CoreScreens { None, Services, AgeVerification };
    CoreScreens showCoreScreens =
        CoreScreens::None;  // --show-core-services, --show-age-verification
    // --start-scene NAME: the scene the app opens with instead of the starting scene, for
    // reaching a screen directly (the photo booth, the video catalogue); empty: the usual start.
    std::string startScene;
    std::string record;  // --record FILE: what is done in the window, as a scenario
};

// Reads the arguments after the program name; on a bad one, the message to show as its error.
engine::Result<AppOptions> ParseAppOptions(const std::vector<std::string>& args);

// The usage text.
std::string AppUsage();

}  // namespace kelvan
