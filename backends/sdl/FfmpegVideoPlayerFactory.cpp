#include "backends/sdl/FfmpegVideoPlayerFactory.h"

namespace backends {

// A player that is listed in its factory's registry for as long as it lives.
class FfmpegVideoPlayerFactory::TrackedPlayer : public FfmpegVideoPlayer {
  public:
    TrackedPlayer(FfmpegVideoPlayer::Clock clock, const engine::Resources& resources,
                  TextureId texture, std::shared_ptr<Registry> registry)
        : FfmpegVideoPlayer(std::move(clock), resources, texture),
          registry_(std::move(registry)),
          texture_(texture) {
        (*registry_)[texture_] = this;
    }
    ~TrackedPlayer() override { registry_->erase(texture_); }
    TrackedPlayer(const TrackedPlayer&) = delete;
    TrackedPlayer& operator=(const TrackedPlayer&) = delete;

  private:
    std::shared_ptr<Registry> registry_;
    TextureId texture_;
};

FfmpegVideoPlayerFactory::FfmpegVideoPlayerFactory(FfmpegVideoPlayer::Clock clock,
                                                   const engine::Resources& resources)
    : clock_(std::move(clock)), resources_(resources), players_(std::make_shared<Registry>()) {}

std::unique_ptr<platform::VideoPlayer> FfmpegVideoPlayerFactory::CreatePlayer() {
    return std::make_unique<TrackedPlayer>(clock_, resources_, ++lastTexture_, players_);
}

FfmpegVideoPlayer* FfmpegVideoPlayerFactory::PlayerFor(
    platform::VideoPlayer::TextureId texture) const {
    const auto it = players_->find(texture);
    return it == players_->end() ? nullptr : it->second;
}

}  // namespace backends
