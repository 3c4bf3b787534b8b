#pragma once

#include <sstream>

#include "engine/Engine.h"
#include "main/AppOptions.h"
#include "main/wiring/AppSession.h"
#include "tests/support/TempFolder.h"

namespace e2e {

// The whole app headless on a fresh data folder, past its first two frames, for tests that load
// its scenes one after another.
struct FreshHeadlessApp {
    testsupport::TempFolder data;
    std::ostringstream trace;
    kelvan::AppSession app{Options(data), trace};

    FreshHeadlessApp() { app.engine().StepFrames(2); }
    engine::Engine& engine() { return app.engine(); }

  private:
    static kelvan::AppOptions Options(const testsupport::TempFolder& folder) {
        kelvan::AppOptions options;
        options.headless = true;
        options.dataDir = folder.Path().string();
        return options;
    }
};

}  // namespace e2e
