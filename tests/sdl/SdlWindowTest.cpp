#include <gtest/gtest.h>
#include <stdlib.h>

#include <stdexcept>

#include "backends/sdl/SdlWindow.h"
#include "engine/Engine.h"

namespace sdltest {
namespace {

backends::SdlWindow::Options Small() {
    backends::SdlWindow::Options options;
    options.width = 200;
    options.height = 100;
    options.software = true;
    return options;
}

TEST(SdlWindow, EngineScreenFollowsTheWindowsPixelSize) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    backends::SdlWindow window(Small());
    engine::Engine engine;
    window.SyncScreen(engine);
    EXPECT_EQ(engine.screen().width, 200);
    EXPECT_EQ(engine.screen().height, 100);
}

TEST(SdlWindow, NoVideoDriverIsAnErrorNotACrash) {
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_THROW(backends::SdlWindow window(Small()), std::runtime_error);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace sdltest
