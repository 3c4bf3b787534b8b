#include "backends/common/PlaybackTimeline.h"

#include <algorithm>
#include <cmath>

namespace backends {

namespace {

// Frame boundaries computed from sums of frame steps fall a hair short; this keeps them whole.
constexpr double kFrameEpsilon = 1e-6;

}  // namespace

void PlaybackTimeline::SetLength(std::uint64_t frameCount, double frameRate) {
    frameCount_ = frameCount;
    frameRate_ = frameRate > 0.0 && std::isfinite(frameRate) ? frameRate : 30.0;
    Reset();
}

double PlaybackTimeline::Position(double now) const {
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

bool PlaybackTimeline::HasEnded(double now) const {
    if (state_ == State::Ended) return true;
    if (state_ != State::Playing || looping_) return false;
    const double position = Position(now);
    return position >= 0.0 &&
           position * frameRate_ + kFrameEpsilon >= static_cast<double>(frameCount_);
}

void PlaybackTimeline::Settle(double now) {
    if (HasEnded(now)) state_ = State::Ended;
}

void PlaybackTimeline::Play(double now, double startAt) {
    Settle(now);
    if (state_ == State::Playing) return;
    if (state_ == State::Paused) {
        anchorClock_ = now;
        state_ = State::Playing;
        return;
    }
    anchorPosition_ = 0.0;
    anchorClock_ = std::max(now, startAt);
    state_ = State::Playing;
}

void PlaybackTimeline::Pause(double now) {
    Settle(now);
    if (state_ != State::Playing) return;
    anchorPosition_ = std::max(0.0, Position(now));
    anchorClock_ = now;
    state_ = State::Paused;
}

void PlaybackTimeline::Reset() {
    state_ = State::Idle;
}

bool PlaybackTimeline::IsPlaying(double now) const {
    return state_ == State::Playing && !HasEnded(now);
}

void PlaybackTimeline::SetLooping(double now, bool looping) {
    Settle(now);
    if (looping_ && !looping && state_ == State::Playing && Duration() > 0.0) {
        // Carry on in the pass under way rather than ending at once.
        const double position = Position(now);
        if (position >= 0.0) {
            anchorPosition_ = std::fmod(position, Duration());
            anchorClock_ = now;
        }
    }
    looping_ = looping;
}

void PlaybackTimeline::SetSpeed(double now, float speed) {
    Settle(now);
    if (state_ == State::Playing && now >= anchorClock_) {
        anchorPosition_ = Position(now);
        anchorClock_ = now;
    }
    speed_ = speed > 0.0f && std::isfinite(speed) ? speed : 0.0;
}

std::int64_t PlaybackTimeline::CurrentFrame(double now) const {
    if (frameCount_ == 0) return -1;
    const auto count = static_cast<std::int64_t>(frameCount_);
    if (HasEnded(now)) return count - 1;
    const double position = Position(now);
    if (position < 0.0) return -1;
    const auto frame = static_cast<std::int64_t>(std::floor(position * frameRate_ + kFrameEpsilon));
    return looping_ ? frame % count : std::min(frame, count - 1);
}

bool RoutedVideoPlayer::IsAudioTrackEnabled(std::uint16_t track) const {
    const auto it = enabled_.find(track);
    return it != enabled_.end() && it->second;
}

platform::AudioOutput::SourceId RoutedVideoPlayer::TargetAudioSource(std::uint16_t track) const {
    const auto it = targets_.find(track);
    return it == targets_.end() ? 0 : it->second;
}

}  // namespace backends
