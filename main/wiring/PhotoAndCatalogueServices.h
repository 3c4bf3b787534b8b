#pragma once

#include <filesystem>

namespace backends {
class SdlPictureTextures;
}
namespace engine {
class Engine;
}

namespace kelvan {

// The settings key of the command that turns a video id into a stream address.
inline constexpr char kVideoResolverCommandSetting[] = "videoCatalogue.resolverCommand";

// Provides what the photo booth and the video catalogue use: cameras (V4L2 for a person, a
// fake camera with a test picture for scenario runs), the photo folders (the data folder and
// the pictures folder's "Kelvan", or "Pictures" in the data folder for scenario runs), PNG
// pictures, thumbnails decoded with SDL_image, run-time picture textures, libcurl GETs, the
// resolver command of the settings and libav's network video streams for the full-screen player.
// Call after the settings store is in place.
backends::SdlPictureTextures& ProvidePhotoAndCatalogueServices(engine::Engine& engine,
                                                               const std::filesystem::path& dataDir,
                                                               bool person);

}  // namespace kelvan
