#pragma once

#include "main/AppOptions.h"

namespace engine {
class Engine;
}

namespace kelvan {

// Shows the core library's screens over the app once its first scene is up, as the options ask.
void ShowCoreScreensOnStart(engine::Engine& engine, AppOptions::CoreScreens screens);

}  // namespace kelvan
