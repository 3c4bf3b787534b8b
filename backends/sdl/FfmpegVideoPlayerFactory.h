#pragma once

#include <map>
#include <memory>

#include "backends/sdl/FfmpegVideoPlayer.h"
#include "platform/VideoPlayer.h"

namespace backends {

// Makes the desktop's video players and lets the renderer find the player behind a texture id.
class FfmpegVideoPlayerFactory : public platform::VideoPlayerFactory {
  public:
    FfmpegVideoPlayerFactory(FfmpegVideoPlayer::Clock clock, const engine::Resources& resources);

    std::unique_ptr<platform::VideoPlayer> CreatePlayer() override;
    // The live player whose texture this is, or nullptr.
    FfmpegVideoPlayer* PlayerFor(platform::VideoPlayer::TextureId texture) const;

  private:
    using Registry = std::map<platform::VideoPlayer::TextureId, FfmpegVideoPlayer*>;

    FfmpegVideoPlayer::Clock clock_;
    const engine::Resources& resources_;
    // Shared with the players, which leave it when destroyed, even after the factory.
    std::shared_ptr<Registry> players_;
    platform::VideoPlayer::TextureId lastTexture_ = 0;
};

}  // namespace backends
