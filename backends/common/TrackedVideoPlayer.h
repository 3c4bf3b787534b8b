#pragma once

#include <memory>
#include <utility>

#include "platform/VideoPlayer.h"

namespace backends {

// A video player that stands in its factory's registry, by its texture, while it lives, so
// that the picture of a texture can be traced back to its player.
template <typename Player, typename Registry>
class TrackedVideoPlayer final : public Player {
  public:
    // The player's own arguments come after the registry and the texture, which it takes last.
    template <typename... Args>
    TrackedVideoPlayer(std::shared_ptr<Registry> registry, platform::VideoPlayer::TextureId texture,
                       Args&&... args)
        : Player(std::forward<Args>(args)..., texture),
          registry_(std::move(registry)),
          texture_(texture) {
        (*registry_)[texture_] = this;
    }
    ~TrackedVideoPlayer() override { registry_->erase(texture_); }
    TrackedVideoPlayer(const TrackedVideoPlayer&) = delete;
    TrackedVideoPlayer& operator=(const TrackedVideoPlayer&) = delete;

  private:
    std::shared_ptr<Registry> registry_;
    platform::VideoPlayer::TextureId texture_;
};

}  // namespace backends
