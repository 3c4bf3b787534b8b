#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/FfmpegVideoDecoder.h"
#include "engine/Resources.h"
#include "platform/VideoPlayer.h"

namespace backends {

// A video player that decodes the resource's file with libav and runs through its frames at the
// file's frame rate on the given clock (the engine's game time). The picture is handed to the
// renderer as RGBA pixels; the sound routing is kept for the app, which plays the voice track
// on the target source itself (the file's own sound is not played).
class FfmpegVideoPlayer : public platform::VideoPlayer {
  public:
    using Clock = std::function<double()>;

    FfmpegVideoPlayer(Clock clock, const engine::Resources& resources, TextureId texture);

    void SetClip(std::string_view resource) override;
    // Opens the file and counts its frames at once; a file that cannot be read is logged and the
    // player stays unprepared until the next SetClip.
    void Prepare() override;
    bool IsPrepared() const override { return decoder_ != nullptr; }
    void Play() override;
    void Pause() override;
    void Stop() override;
    bool IsPlaying() const override;
    void SetLooping(bool looping) override;
    void SetPlaybackSpeed(float speed) override;
    std::int64_t CurrentFrame() const override;
    std::uint64_t FrameCount() const override { return IsPrepared() ? frameCount_ : 0; }
    double FrameRate() const override { return IsPrepared() ? frameRate_ : 0.0; }
    TextureId Texture() const override { return IsPrepared() ? texture_ : 0; }
    void SetAudioOutputMode(platform::VideoAudioOutputMode mode) override { audioMode_ = mode; }
    void SetControlledAudioTrackCount(std::uint16_t count) override { trackCount_ = count; }
    void EnableAudioTrack(std::uint16_t track, bool enabled) override;
    void SetTargetAudioSource(std::uint16_t track, platform::AudioOutput::SourceId source) override;

    // The current frame's pixels, 4 bytes a pixel, rows top down; empty before the first frame.
    // Decodes up to the current frame when the clock has moved on.
    const std::vector<std::uint8_t>& FrameRGBA();
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The sound routing as the app set it.
    platform::VideoAudioOutputMode audioOutputMode() const { return audioMode_; }
    std::uint16_t controlledAudioTrackCount() const { return trackCount_; }
    bool IsAudioTrackEnabled(std::uint16_t track) const;
    platform::AudioOutput::SourceId TargetAudioSource(std::uint16_t track) const;

  private:
    enum class State { Idle, Playing, Paused, Ended };

    double Duration() const { return static_cast<double>(frameCount_) / frameRate_; }
    // Seconds into the video at clock time now; negative before playback has begun.
    double Position(double now) const;
    bool HasEnded(double now) const;
    // Turns a video that has run past its end into an ended one.
    void Settle();
    void Unprepare();

    Clock clock_;
    const engine::Resources& resources_;
    TextureId texture_;
    std::string resource_;
    bool failed_ = false;
    std::unique_ptr<FfmpegVideoDecoder> decoder_;
    std::uint64_t frameCount_ = 0;
    double frameRate_ = 30.0;
    State state_ = State::Idle;
    bool looping_ = false;
    double speed_ = 1.0;
    double anchorClock_ = 0.0;     // clock time at which anchorPosition_ held
    double anchorPosition_ = 0.0;  // seconds into the video
    std::vector<std::uint8_t> rgba_;
    std::int64_t decodedFrame_ = -1;  // the frame rgba_ holds
    int width_ = 0;
    int height_ = 0;
    platform::VideoAudioOutputMode audioMode_ = platform::VideoAudioOutputMode::Direct;
    std::uint16_t trackCount_ = 0;
    std::map<std::uint16_t, bool> enabledTracks_;
    std::map<std::uint16_t, platform::AudioOutput::SourceId> targets_;
};

}  // namespace backends
