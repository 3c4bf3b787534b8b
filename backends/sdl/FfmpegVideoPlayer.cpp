#include "backends/sdl/FfmpegVideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace backends {

namespace {

// Frame boundaries computed from sums of frame steps fall a hair short; this keeps them whole.
constexpr double kFrameEpsilon = 1e-6;

}  // namespace

FfmpegVideoPlayer::FfmpegVideoPlayer(Clock clock, const engine::Resources& resources,
                                     TextureId texture)
    : clock_(std::move(clock)), resources_(resources), texture_(texture) {}

void FfmpegVideoPlayer::SetClip(std::string_view resource) {
    resource_ = std::string(resource);
    failed_ = false;
    Unprepare();
}

void FfmpegVideoPlayer::Unprepare() {
    decoder_.reset();
    frameCount_ = 0;
    state_ = State::Idle;
    rgba_.clear();
    decodedFrame_ = -1;
}

void FfmpegVideoPlayer::Prepare() {
    if (decoder_ || failed_) return;
    if (resource_.empty()) {
        engine::Debug::LogWarning(
            "VideoPlayer: Prepare without a clip; set one with SetClip first.");
        return;
    }
    const auto path = resources_.Find(resource_, engine::ResourceKind::Video);
    std::string error = "no such file";
    std::unique_ptr<FfmpegVideoDecoder> decoder;
    std::uint64_t count = 0;
    if (path) decoder = FfmpegVideoDecoder::Open(path->string(), error);
    if (decoder) {
        count = decoder->CountFrames();
        if (count == 0) error = "no frame could be decoded";
    }
    if (!decoder || count == 0) {
        engine::Debug::LogError("VideoPlayer: the video \"" + resource_ +
                                "\" could not be prepared (" + error + ").");
        failed_ = true;
        return;
    }
    frameCount_ = count;
    frameRate_ = decoder->FrameRate();
    decoder_ = std::move(decoder);
    decodedFrame_ = -1;
}

double FfmpegVideoPlayer::Position(double now) const {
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

bool FfmpegVideoPlayer::HasEnded(double now) const {
    if (state_ == State::Ended) return true;
    if (state_ != State::Playing || looping_) return false;
    const double position = Position(now);
    return position >= 0.0 &&
           position * frameRate_ + kFrameEpsilon >= static_cast<double>(frameCount_);
}

void FfmpegVideoPlayer::Settle() {
    if (HasEnded(clock_())) state_ = State::Ended;
}

void FfmpegVideoPlayer::Play() {
    Settle();
    const double now = clock_();
    if (state_ == State::Playing) return;
    if (state_ == State::Paused) {
        anchorClock_ = now;
        state_ = State::Playing;
        return;
    }
    Prepare();
    if (!decoder_) return;
    anchorPosition_ = 0.0;
    anchorClock_ = now;
    state_ = State::Playing;
}

void FfmpegVideoPlayer::Pause() {
    Settle();
    if (state_ != State::Playing) return;
    const double now = clock_();
    anchorPosition_ = std::max(0.0, Position(now));
    anchorClock_ = now;
    state_ = State::Paused;
}

void FfmpegVideoPlayer::Stop() {
    Unprepare();
}

bool FfmpegVideoPlayer::IsPlaying() const {
    return state_ == State::Playing && !HasEnded(clock_());
}

void FfmpegVideoPlayer::SetLooping(bool looping) {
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

void FfmpegVideoPlayer::SetPlaybackSpeed(float speed) {
    Settle();
    const double now = clock_();
    if (state_ == State::Playing && now >= anchorClock_) {
        anchorPosition_ = Position(now);
        anchorClock_ = now;
    }
    speed_ = speed > 0.0f && std::isfinite(speed) ? speed : 0.0;
}

std::int64_t FfmpegVideoPlayer::CurrentFrame() const {
    if (!decoder_ || frameCount_ == 0) return -1;
    const auto count = static_cast<std::int64_t>(frameCount_);
    const double now = clock_();
    if (HasEnded(now)) return count - 1;
    const double position = Position(now);
    if (position < 0.0) return -1;
    const auto frame = static_cast<std::int64_t>(std::floor(position * frameRate_ + kFrameEpsilon));
    return looping_ ? frame % count : std::min(frame, count - 1);
}

const std::vector<std::uint8_t>& FfmpegVideoPlayer::FrameRGBA() {
    const std::int64_t target = CurrentFrame();
    if (target < 0 || !decoder_) {
        rgba_.clear();
        return rgba_;
    }
    if (target < decodedFrame_) {
        if (!decoder_->Rewind()) {
            engine::Debug::LogError("VideoPlayer: the video \"" + resource_ +
                                    "\" cannot go back to its start.");
            return rgba_;
        }
        decodedFrame_ = -1;
    }
    while (decodedFrame_ < target) {
        // Only the frame that is shown is converted.
        std::vector<std::uint8_t>* out = decodedFrame_ + 1 == target ? &rgba_ : nullptr;
        if (!decoder_->DecodeNext(out, width_, height_)) break;
        ++decodedFrame_;
    }
    return rgba_;
}

void FfmpegVideoPlayer::EnableAudioTrack(std::uint16_t track, bool enabled) {
    enabledTracks_[track] = enabled;
}

void FfmpegVideoPlayer::SetTargetAudioSource(std::uint16_t track,
                                             platform::AudioOutput::SourceId source) {
    targets_[track] = source;
}

bool FfmpegVideoPlayer::IsAudioTrackEnabled(std::uint16_t track) const {
    const auto it = enabledTracks_.find(track);
    return it != enabledTracks_.end() && it->second;
}

platform::AudioOutput::SourceId FfmpegVideoPlayer::TargetAudioSource(std::uint16_t track) const {
    const auto it = targets_.find(track);
    return it == targets_.end() ? 0 : it->second;
}

}  // namespace backends
