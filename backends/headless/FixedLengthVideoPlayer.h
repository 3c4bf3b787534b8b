#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "backends/common/PlaybackTimeline.h"
#include "platform/VideoPlayer.h"

namespace backends {

// A headless video: how many frames it has, at what rate, and how long preparing it takes.
struct FixedLengthVideo {
    std::uint64_t frameCount = 90;
    double frameRate = 30.0;
    double prepareSeconds = 0.0;
};

// The videos that headless players play: one per resource, the default for any other.
struct FixedLengthVideoCatalogue {
    FixedLengthVideo defaultVideo;
    std::map<std::string, FixedLengthVideo, std::less<>> videos;

    // The resource's video, with a rate that is not positive taken as 30 frames a second and a
    // negative preparing time as none.
    FixedLengthVideo Find(std::string_view resource) const;
};

// A video player without picture or sound: its video runs through its frames at its frame rate
// on the given clock (the engine's game time), so tests and headless runs stay deterministic.
class FixedLengthVideoPlayer : public RoutedVideoPlayer {
  public:
    using Clock = std::function<double()>;

    FixedLengthVideoPlayer(Clock clock, std::shared_ptr<const FixedLengthVideoCatalogue> catalogue,
                           TextureId texture);

    void SetClip(std::string_view resource) override;
    void Prepare() override;
    bool IsPrepared() const override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    bool IsPlaying() const override;
    void SetLooping(bool looping) override;
    void SetPlaybackSpeed(float speed) override;
    std::int64_t CurrentFrame() const override;
    std::uint64_t FrameCount() const override;
    double FrameRate() const override;
    TextureId Texture() const override;

    const std::string& clip() const { return resource_; }

  private:
    double PreparedAt() const { return prepareStart_ + video_.prepareSeconds; }

    Clock clock_;
    std::shared_ptr<const FixedLengthVideoCatalogue> catalogue_;
    TextureId texture_;
    std::string resource_;
    FixedLengthVideo video_;
    bool prepareRequested_ = false;
    double prepareStart_ = 0.0;
    PlaybackTimeline timeline_;
};

// Makes headless video players that share one catalogue of video lengths.
class FixedLengthVideoPlayerFactory : public platform::VideoPlayerFactory {
  public:
    explicit FixedLengthVideoPlayerFactory(FixedLengthVideoPlayer::Clock clock,
                                           FixedLengthVideo defaultVideo = {});

    // Applies to players made before and after, from their next Prepare.
    void SetVideo(std::string_view resource, FixedLengthVideo video);
    void SetDefaultVideo(FixedLengthVideo video);
    std::unique_ptr<platform::VideoPlayer> CreatePlayer() override;
    // The live player whose texture this is, or nullptr.
    const FixedLengthVideoPlayer* PlayerFor(platform::VideoPlayer::TextureId texture) const;

  private:
    using Registry = std::map<platform::VideoPlayer::TextureId, const FixedLengthVideoPlayer*>;

    FixedLengthVideoPlayer::Clock clock_;
    std::shared_ptr<FixedLengthVideoCatalogue> catalogue_;
    // Shared with the players, which leave it when destroyed, even after the factory.
    std::shared_ptr<Registry> players_ = std::make_shared<Registry>();
    platform::VideoPlayer::TextureId lastTexture_ = 0;
};

}  // namespace backends
