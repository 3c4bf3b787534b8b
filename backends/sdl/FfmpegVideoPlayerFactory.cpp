#include "backends/sdl/FfmpegVideoPlayerFactory.h"

#include "backends/common/TrackedVideoPlayer.h"

namespace backends {

FfmpegVideoPlayerFactory::FfmpegVideoPlayerFactory(FfmpegVideoPlayer::Clock clock,
                                                   const engine::Resources& resources)
    : clock_(std::move(clock)), resources_(resources), players_(std::make_shared<Registry>()) {}

std::unique_ptr<platform::VideoPlayer> FfmpegVideoPlayerFactory::CreatePlayer() {
    return std::make_unique<TrackedVideoPlayer<FfmpegVideoPlayer, Registry>>(
        players_, ++lastTexture_, clock_, resources_);
}

FfmpegVideoPlayer* FfmpegVideoPlayerFactory::PlayerFor(
    platform::VideoPlayer::TextureId texture) const {
    const auto it = players_->find(texture);
    return it == players_->end() ? nullptr : it->second;
}

}  // namespace backends
