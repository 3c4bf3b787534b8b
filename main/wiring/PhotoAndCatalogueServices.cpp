#include "main/wiring/PhotoAndCatalogueServices.h"

#include <chrono>

#include "backends/common/LibpngCodec.h"
#include "backends/desktop/CommandVideoUrlResolver.h"
#include "backends/desktop/CurlHttpClient.h"
#include "backends/desktop/V4l2Cameras.h"
#include "backends/desktop/XdgPhotoFolders.h"
#include "backends/headless/FakeCameras.h"
#include "backends/headless/FixedPhotoFolders.h"
#include "backends/sdl/FfmpegVideoStreams.h"
#include "backends/sdl/SdlImageDecoder.h"
#include "backends/sdl/SdlPictureTextures.h"
#include "engine/Engine.h"

namespace kelvan {

namespace {

constexpr std::chrono::seconds kResolverTimeLimit{30};

}  // namespace

backends::SdlPictureTextures& ProvidePhotoAndCatalogueServices(engine::Engine& engine,
                                                               const std::filesystem::path& dataDir,
                                                               bool person) {
    auto& services = engine.platform();
    if (person) {
        services.Emplace<platform::Cameras, backends::V4l2Cameras>();
        services.Emplace<platform::PhotoFolders, backends::XdgPhotoFolders>(dataDir);
    } else {
        // Repeatable runs: the same picture every time, and nothing written outside the data
        // folder.
        services.Emplace<platform::Cameras, backends::FakeCameras>(
            std::vector<platform::CameraDevice>{{"Test camera", false}});
        services.Emplace<platform::PhotoFolders, backends::FixedPhotoFolders>(
            dataDir, dataDir / "Pictures" / "Kelvan");
    }
    services.Emplace<platform::PngCodec, backends::LibpngCodec>();
    services.Emplace<platform::HttpClient, backends::CurlHttpClient>(engine.mainThread());
    services.Emplace<platform::VideoStreams, backends::FfmpegVideoStreams>();
    services.Emplace<platform::ImageDecoder, backends::SdlImageDecoder>();
    services.Emplace<platform::VideoUrlResolver, backends::CommandVideoUrlResolver>(
        engine.settings().GetString(kVideoResolverCommandSetting), kResolverTimeLimit);
    return services.Emplace<platform::PictureTextures, backends::SdlPictureTextures>();
}

}  // namespace kelvan
