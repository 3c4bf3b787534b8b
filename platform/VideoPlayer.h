#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/AudioOutput.h"

namespace platform {

// Where a video's sound goes.
enum class VideoAudioOutputMode { None, AudioSource, Direct };

// One video: prepared from a resource, then played on the app's clock; its current picture is
// a texture, its sound tracks can be sent to sound sources of the audio output.
//
// Main thread only. Playing starts from the first frame; a video that is not looping ends on
// its last frame and stays there until played again, which starts it over.
class VideoPlayer {
  public:
    // Opaque to the app; the renderer backend knows what it stands for. Zero means none.
    using TextureId = std::uint64_t;

    virtual ~VideoPlayer() = default;

    // The video resource ("Video/HowTo"); unprepares the player.
    virtual void SetClip(std::string_view resource) = 0;
    // Starts preparing; IsPrepared turns true once frame count and texture are known.
    virtual void Prepare() = 0;
    virtual bool IsPrepared() const = 0;

    // Plays from the first frame, or goes on after Pause; an unprepared video is prepared
    // first and starts once it is. Playing a video that is playing changes nothing.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Ends playback and unprepares the player.
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void SetLooping(bool looping) = 0;
    // 1 is normal speed; negative values are taken as 0.
    virtual void SetPlaybackSpeed(float speed) = 0;

    // The index of the frame in the texture; -1 before the first frame is shown.
    virtual std::int64_t CurrentFrame() const = 0;
    // 0 until prepared.
    virtual std::uint64_t FrameCount() const = 0;
    virtual double FrameRate() const = 0;
    virtual TextureId Texture() const = 0;

    // Sound routing, set before Prepare: how many tracks the app controls, which are on, and the
    // source each one plays through.
    virtual void SetAudioOutputMode(VideoAudioOutputMode mode) = 0;
    virtual void SetControlledAudioTrackCount(std::uint16_t count) = 0;
    virtual void EnableAudioTrack(std::uint16_t track, bool enabled) = 0;
    virtual void SetTargetAudioSource(std::uint16_t track, AudioOutput::SourceId source) = 0;
};

// Makes video players: the service the app finds among the platform services.
class VideoPlayerFactory {
  public:
    virtual ~VideoPlayerFactory() = default;
    virtual std::unique_ptr<VideoPlayer> CreatePlayer() = 0;
};

}  // namespace platform
