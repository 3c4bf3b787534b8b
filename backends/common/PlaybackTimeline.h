#pragma once

#include <cstdint>
#include <map>

#include "platform/AudioOutput.h"
#include "platform/VideoPlayer.h"

namespace backends {

// Where a video is in its frames on a clock that the caller reads: playing, paused, ended or
// idle, with looping and playback speed. Shared by every video player so they agree on timing.
class PlaybackTimeline {
  public:
    // A video of frameCount frames at frameRate a second (a rate that is not positive counts
    // as 30); resets the timeline to idle.
    void SetLength(std::uint64_t frameCount, double frameRate);
    std::uint64_t frameCount() const { return frameCount_; }
    double frameRate() const { return frameRate_; }

    // From idle or ended: the first frame shows at startAt (not before now). From paused: goes
    // on at now. Playing: nothing.
    void Play(double now, double startAt);
    void Pause(double now);
    void Reset();
    bool IsPlaying(double now) const;
    bool IsIdle() const { return state_ == State::Idle; }
    void SetLooping(double now, bool looping);
    void SetSpeed(double now, float speed);
    // The frame shown at now; -1 before the first frame or when the video has no frame.
    std::int64_t CurrentFrame(double now) const;

  private:
    enum class State { Idle, Playing, Paused, Ended };

    double Duration() const { return static_cast<double>(frameCount_) / frameRate_; }
    // Seconds into the video at now; negative before playback has begun.
    double Position(double now) const;
    bool HasEnded(double now) const;
    // Turns a video that has run past its end into an ended one.
    void Settle(double now);

    std::uint64_t frameCount_ = 0;
    double frameRate_ = 30.0;
    State state_ = State::Idle;
    bool looping_ = false;
    double speed_ = 1.0;
    double anchorClock_ = 0.0;     // clock time at which anchorPosition_ held
    double anchorPosition_ = 0.0;  // seconds into the video
};

// The part of a video player that keeps the sound routing as the app set it, for players
// that leave playing the routed track to the app.
class RoutedVideoPlayer : public platform::VideoPlayer {
  public:
    void SetAudioOutputMode(platform::VideoAudioOutputMode mode) final { mode_ = mode; }
    void SetControlledAudioTrackCount(std::uint16_t count) final { trackCount_ = count; }
    void EnableAudioTrack(std::uint16_t track, bool enabled) final { enabled_[track] = enabled; }
    void SetTargetAudioSource(std::uint16_t track, platform::AudioOutput::SourceId source) final {
        targets_[track] = source;
    }

    platform::VideoAudioOutputMode audioOutputMode() const { return mode_; }
    std::uint16_t controlledAudioTrackCount() const { return trackCount_; }
    bool IsAudioTrackEnabled(std::uint16_t track) const;
    // 0 when the track has no target.
    platform::AudioOutput::SourceId TargetAudioSource(std::uint16_t track) const;

  private:
    platform::VideoAudioOutputMode mode_ = platform::VideoAudioOutputMode::Direct;
    std::uint16_t trackCount_ = 0;
    std::map<std::uint16_t, bool> enabled_;
    std::map<std::uint16_t, platform::AudioOutput::SourceId> targets_;
};

}  // namespace backends
