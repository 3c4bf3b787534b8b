#include "backends/headless/FixedLengthVideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace backends {

namespace {

// Frame boundaries computed from sums of frame steps fall a hair short; this keeps them whole.
constexpr double kFrameEpsilon = 1e-6;

}  // namespace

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
    state_ = State::Idle;
}

void FixedLengthVideoPlayer::Prepare() {
    if (prepareRequested_) return;
    if (resource_.empty()) {
        engine::Debug::LogWarning(
            "VideoPlayer: Prepare without a clip; set one with SetClip first.");
        return;
    }
    video_ = catalogue_->Find(resource_);
    prepareRequested_ = true;
    prepareStart_ = clock_();
}

bool FixedLengthVideoPlayer::IsPrepared() const {
    return prepareRequested_ && clock_() >= PreparedAt();
}

double FixedLengthVideoPlayer::Position(double now) const {
    switch (state_) {
        case State::Idle:
            return -1.0;
        case State::Paused:
            return anchorPosition_;
        case State::Ended:
            return Duration();
        case State::Playing:
            if (now < anchorClock_) return -1.0;
            return anchorPosition_ + (now - anchorClock_) * speed_;
    }
    return -1.0;
}

bool FixedLengthVideoPlayer::HasEnded(double now) const {
    if (state_ == State::Ended) return true;
    if (state_ != State::Playing || looping_) return false;
    const double position = Position(now);
    return position >= 0.0 &&
           position * video_.frameRate + kFrameEpsilon >= static_cast<double>(video_.frameCount);
}

void FixedLengthVideoPlayer::Settle() {
    if (HasEnded(clock_())) state_ = State::Ended;
}

void FixedLengthVideoPlayer::Play() {
    Settle();
    const double now = clock_();
    if (state_ == State::Playing) return;
    if (state_ == State::Paused) {
        anchorClock_ = now;
        state_ = State::Playing;
        return;
    }
    Prepare();
    if (!prepareRequested_) return;
    anchorPosition_ = 0.0;
    anchorClock_ = std::max(now, PreparedAt());
    state_ = State::Playing;
}

void FixedLengthVideoPlayer::Pause() {
    Settle();
    if (state_ != State::Playing) return;
    const double now = clock_();
    anchorPosition_ = std::max(0.0, Position(now));
    anchorClock_ = now;
    state_ = State::Paused;
}

void FixedLengthVideoPlayer::Stop() {
    state_ = State::Idle;
    prepareRequested_ = false;
}

bool FixedLengthVideoPlayer::IsPlaying() const {
    return state_ == State::Playing && !HasEnded(clock_());
}

void FixedLengthVideoPlayer::SetLooping(bool looping) {
    Settle();
    if (looping_ && !looping && state_ == State::Playing && Duration() > 0.0) {
        // Carry on in the pass under way rather than ending at once.
        const double now = clock_();
        const double position = Position(now);
        if (position >= 0.0) {
            anchorPosition_ = std::fmod(position, Duration());
            anchorClock_ = now;
        }
    }
    looping_ = looping;
}

void FixedLengthVideoPlayer::SetPlaybackSpeed(float speed) {
    Settle();
    const double now = clock_();
    if (state_ == State::Playing && now >= anchorClock_) {
        anchorPosition_ = Position(now);
        anchorClock_ = now;
    }
    speed_ = speed > 0.0f && std::isfinite(speed) ? speed : 0.0;
}

std::int64_t FixedLengthVideoPlayer::CurrentFrame() const {
    if (video_.frameCount == 0) return -1;
    const auto count = static_cast<std::int64_t>(video_.frameCount);
    const double now = clock_();
    if (HasEnded(now)) return count - 1;
    const double position = Position(now);
    if (position < 0.0) return -1;
    const auto frame =
        static_cast<std::int64_t>(std::floor(position * video_.frameRate + kFrameEpsilon));
    return looping_ ? frame % count : std::min(frame, count - 1);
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

void FixedLengthVideoPlayer::SetAudioOutputMode(platform::VideoAudioOutputMode mode) {
    audioMode_ = mode;
}

void FixedLengthVideoPlayer::SetControlledAudioTrackCount(std::uint16_t count) {
    trackCount_ = count;
}

void FixedLengthVideoPlayer::EnableAudioTrack(std::uint16_t track, bool enabled) {
    enabledTracks_[track] = enabled;
}

void FixedLengthVideoPlayer::SetTargetAudioSource(std::uint16_t track,
                                                  platform::AudioOutput::SourceId source) {
    targets_[track] = source;
}

bool FixedLengthVideoPlayer::IsAudioTrackEnabled(std::uint16_t track) const {
    const auto it = enabledTracks_.find(track);
    return it != enabledTracks_.end() && it->second;
}

platform::AudioOutput::SourceId FixedLengthVideoPlayer::TargetAudioSource(
    std::uint16_t track) const {
    const auto it = targets_.find(track);
    return it == targets_.end() ? 0 : it->second;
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
    return std::make_unique<FixedLengthVideoPlayer>(clock_, catalogue_, ++lastTexture_);
}

}  // namespace backends
