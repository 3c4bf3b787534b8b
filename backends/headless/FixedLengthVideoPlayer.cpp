#include "backends/headless/FixedLengthVideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "backends/common/TrackedVideoPlayer.h"
#include "engine/Log.h"

namespace backends {

FixedLengthVideo FixedLengthVideoCatalogue::Find(std::string_view resource) const {
    const auto it = videos.find(resource);
    FixedLengthVideo video = it == videos.end() ? defaultVideo : it->second;
    if (!(video.frameRate > 0.0) || !std::isfinite(video.frameRate)) video.frameRate = 30.0;
    if (!(video.prepareSeconds >= 0.0)) video.prepareSeconds = 0.0;
    return video;
}

FixedLengthVideoPlayer::FixedLengthVideoPlayer(
    Clock clock, std::shared_ptr<const FixedLengthVideoCatalogue> catalogue, TextureId texture)
    : clock_(std::move(clock)), catalogue_(std::move(catalogue)), texture_(texture) {}

void FixedLengthVideoPlayer::SetClip(std::string_view resource) {
    resource_ = std::string(resource);
    prepareRequested_ = false;
    timeline_.Reset();
}

void FixedLengthVideoPlayer::Prepare() {
    if (prepareRequested_) return;
    if (resource_.empty()) {
        engine::Debug::LogWarning(
            "VideoPlayer: Prepare without a clip; set one with SetClip first.");
        return;
    }
    video_ = catalogue_->Find(resource_);
    timeline_.SetLength(video_.frameCount, video_.frameRate);
    prepareRequested_ = true;
    prepareStart_ = clock_();
}

bool FixedLengthVideoPlayer::IsPrepared() const {
    return prepareRequested_ && clock_() >= PreparedAt();
}

void FixedLengthVideoPlayer::Play() {
    if (timeline_.IsIdle()) Prepare();
    if (!prepareRequested_) return;
    timeline_.Play(clock_(), PreparedAt());
}

void FixedLengthVideoPlayer::Pause() {
    timeline_.Pause(clock_());
}

void FixedLengthVideoPlayer::Stop() {
    timeline_.Reset();
    prepareRequested_ = false;
}

bool FixedLengthVideoPlayer::IsPlaying() const {
    return timeline_.IsPlaying(clock_());
}

void FixedLengthVideoPlayer::SetLooping(bool looping) {
    timeline_.SetLooping(clock_(), looping);
}

void FixedLengthVideoPlayer::SetPlaybackSpeed(float speed) {
    timeline_.SetSpeed(clock_(), speed);
}

std::int64_t FixedLengthVideoPlayer::CurrentFrame() const {
    return timeline_.CurrentFrame(clock_());
}

std::uint64_t FixedLengthVideoPlayer::FrameCount() const {
    return IsPrepared() ? video_.frameCount : 0;
}

double FixedLengthVideoPlayer::FrameRate() const {
    return IsPrepared() ? video_.frameRate : 0.0;
}

FixedLengthVideoPlayer::TextureId FixedLengthVideoPlayer::Texture() const {
    return IsPrepared() ? texture_ : 0;
}

FixedLengthVideoPlayerFactory::FixedLengthVideoPlayerFactory(FixedLengthVideoPlayer::Clock clock,
                                                             FixedLengthVideo defaultVideo)
    : clock_(std::move(clock)), catalogue_(std::make_shared<FixedLengthVideoCatalogue>()) {
    catalogue_->defaultVideo = defaultVideo;
}

void FixedLengthVideoPlayerFactory::SetVideo(std::string_view resource, FixedLengthVideo video) {
    catalogue_->videos[std::string(resource)] = video;
}

void FixedLengthVideoPlayerFactory::SetDefaultVideo(FixedLengthVideo video) {
    catalogue_->defaultVideo = video;
}

std::unique_ptr<platform::VideoPlayer> FixedLengthVideoPlayerFactory::CreatePlayer() {
    return std::make_unique<TrackedVideoPlayer<FixedLengthVideoPlayer, Registry>>(
        players_, ++lastTexture_, clock_, catalogue_);
}

const FixedLengthVideoPlayer* FixedLengthVideoPlayerFactory::PlayerFor(
    platform::VideoPlayer::TextureId texture) const {
    const auto it = players_->find(texture);
    return it == players_->end() ? nullptr : it->second;
}

}  // namespace backends
