#include "backends/sdl/SdlVideoTextures.h"

#include "backends/sdl/FfmpegVideoPlayerFactory.h"
#include "engine/Log.h"

namespace backends {

std::int64_t SdlVideoTextures::Version(std::uint64_t id) const {
    const FfmpegVideoPlayer* player = id == 0 ? nullptr : players_.PlayerFor(id);
    return player ? player->CurrentFrame() : -1;
}

SDL_Texture* SdlVideoTextures::Texture(std::uint64_t id) {
    FfmpegVideoPlayer* player = id == 0 ? nullptr : players_.PlayerFor(id);
    if (!player) {
        entries_.erase(id);
        return nullptr;
    }
    Entry& entry = entries_[id];
    const std::int64_t frame = player->CurrentFrame();
    if (entry.texture && frame == entry.frame) return entry.texture.get();
    const auto& rgba = player->FrameRGBA();
    const int width = player->Width(), height = player->Height();
    if (rgba.empty() || width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return entry.texture.get();
    if (!entry.texture || entry.width != width || entry.height != height) {
        entry.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_STREAMING, width, height));
        if (!entry.texture) {
            engine::Debug::LogWarning(std::string("Renderer: no texture for a video frame: ") +
                                      SDL_GetError());
            return nullptr;
        }
        entry.width = width;
        entry.height = height;
    }
    SDL_UpdateTexture(entry.texture.get(), nullptr, rgba.data(), width * 4);
    entry.frame = frame;
    return entry.texture.get();
}

}  // namespace backends
