#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backends/headless/FixedDeviceInfo.h"
#include "backends/headless/MemorySettingsStore.h"
#include "main/kit/ToyProvider.h"

namespace backends {
class FixedLengthVideoPlayerFactory;
class RecordingAnalyticsClient;
class RecordingAudioOutput;
class ScriptedPermissions;
}  // namespace backends

namespace kelvan {

// The app's platform services without a phone, provided to one engine: settings in memory,
// fixed device facts, recorded sound and analytics, scripted permissions, videos that only keep
// time, and a toy backend's central with its Bluetooth switch. The app session, the test
// fixtures and the benchmarks put their platform together here; what a caller leaves out is not
// provided, so that it can provide its own (or none).
struct HeadlessPlatform {
    struct Options {
        bool settings = true;
        bool device = true;
        bool audio = true;
        bool analytics = true;
        bool permissions = true;
        bool videos = true;
        std::optional<ToyBackend> toy = ToyBackend::Sim;  // nullopt: no central, no switch

        // The settings the store starts with; null: none.
        std::unique_ptr<backends::MemorySettingsStore> store{};
        std::string deviceId = backends::FixedDeviceInfo::kIdentifier;
        std::string language = backends::FixedDeviceInfo::kLanguage;
        // Where the permission answers are remembered across runs; empty: nowhere.
        std::filesystem::path permissionsFile{};
        // The virtual toy's world, for a Sim toy; null: a fresh one.
        std::shared_ptr<sim::VirtualWorld> world{};
        std::string adapter{};  // for a BlueZ toy; empty: the first adapter
        CentralWrap wrapCentral{};
    };

    // Provides the services the options ask for, in one order for every caller.
    static HeadlessPlatform Provide(engine::Engine& engine, Options options);

    // What was provided, as itself; null where it was left out.
    backends::MemorySettingsStore* settings = nullptr;
    backends::RecordingAudioOutput* audio = nullptr;
    backends::RecordingAnalyticsClient* analytics = nullptr;
    backends::ScriptedPermissions* permissions = nullptr;
    backends::FixedLengthVideoPlayerFactory* videos = nullptr;
    platform::BleCentral* central = nullptr;
    std::shared_ptr<sim::VirtualWorld> world;  // a Sim toy's
};

}  // namespace kelvan
