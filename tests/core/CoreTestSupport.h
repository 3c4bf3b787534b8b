#pragma once

#include <memory>
#include <ostream>
#include <utility>

#include "backends/headless/MemorySettingsStore.h"
#include "backends/headless/RecordingAnalyticsClient.h"
#include "core/CorvaxApplication.h"
#include "core/ServiceRegistry.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "tests/support/CoreSingletonsReset.h"
#include "tests/support/FileText.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"

namespace core_testing {

using testsupport::LogLines;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

using testsupport::CoreSingletonsReset;

// An engine with a settings store in memory, and clean core singletons.
struct CoreEngine {
    CoreEngine() {
        auto made = std::make_unique<backends::MemorySettingsStore>();
        settings = made.get();
        engine.SetSettingsStore(std::move(made));
    }
    CoreSingletonsReset reset;
    engine::Engine engine;
    backends::MemorySettingsStore* settings = nullptr;
};

}  // namespace core_testing

namespace backends {

inline void PrintTo(AnalyticsCall::Kind kind, std::ostream* os) {
    *os << AnalyticsCallKindName(kind);
}

}  // namespace backends
