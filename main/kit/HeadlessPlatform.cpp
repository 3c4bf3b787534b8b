#include "main/kit/HeadlessPlatform.h"

#include <utility>

#include "backends/headless/FixedLengthVideoPlayer.h"
#include "backends/headless/RecordingAnalyticsClient.h"
#include "backends/headless/RecordingAudioOutput.h"
#include "backends/headless/ScriptedPermissions.h"
#include "engine/Engine.h"
#include "sim/VirtualWorld.h"

namespace kelvan {

HeadlessPlatform HeadlessPlatform::Provide(engine::Engine& engine, Options options) {
    HeadlessPlatform provided;
    auto& services = engine.platform();
    const auto clock = [&engine] { return engine.time().timeAsDouble; };
    if (options.settings) {
        auto store = options.store ? std::move(options.store)
                                   : std::make_unique<backends::MemorySettingsStore>();
        provided.settings = store.get();
        engine.SetSettingsStore(std::move(store));
    }
    if (options.device)
        services.Emplace<platform::DeviceInfo, backends::FixedDeviceInfo>(
            std::move(options.deviceId), std::move(options.language));
    if (options.audio)
        provided.audio =
            &services.Emplace<platform::AudioOutput, backends::RecordingAudioOutput>(clock);
    if (options.videos)
        provided.videos = &services.Emplace<platform::VideoPlayerFactory,
                                            backends::FixedLengthVideoPlayerFactory>(clock);
    if (options.analytics)
        provided.analytics =
            &services.Emplace<platform::AnalyticsClient, backends::RecordingAnalyticsClient>();
    if (options.permissions)
        provided.permissions =
            &services.Emplace<platform::Permissions, backends::ScriptedPermissions>(
                engine, std::move(options.permissionsFile));
    if (options.toy) {
        if (*options.toy == ToyBackend::Sim)
            provided.world =
                options.world ? std::move(options.world) : std::make_shared<sim::VirtualWorld>();
        provided.central =
            &ProvideToy(engine, *options.toy, provided.world, options.adapter, options.wrapCentral);
    }
    return provided;
}

}  // namespace kelvan
