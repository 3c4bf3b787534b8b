#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The sound facility the app's sound sources play through: clips loaded by resource name, and
// sources that each play one clip at a time with their own volume, mute and loop settings.
//
// Main thread only. Unknown clip or source ids are ignored, never a crash.
class AudioOutput {
  public:
    // Zero means "no clip" and "no source".
    using ClipId = std::uint32_t;
    using SourceId = std::uint32_t;

    virtual ~AudioOutput() = default;

    // Loads the audio resource ("Audio/SFX/SFX_Back"); name labels the clip in logs and traces.
    // Returns 0 (and logs) when it cannot be loaded. Loading the same resource again may give
    // the same clip, so reloading keeps memory bounded by the number of resources.
    virtual ClipId LoadClip(std::string_view resource, std::string_view name) = 0;
    // Seconds; 0 for an unknown clip.
    virtual double ClipLength(ClipId clip) const = 0;

    // A new idle source at volume 1, not muted, not looping; label names it in logs and traces
    // (a channel name such as "VO", or the owning object's name).
    virtual SourceId CreateSource(std::string_view label) = 0;
    // Silences the source and forgets it.
    virtual void DestroySource(SourceId source) = 0;

    // Plays the clip from its beginning, replacing whatever the source played.
    virtual void Play(SourceId source, ClipId clip, bool loop) = 0;
    virtual void Stop(SourceId source) = 0;
    // A source that stops looping ends at the end of the current pass.
    virtual void SetLoop(SourceId source, bool loop) = 0;
    // 0..1; values outside are clamped.
    virtual void SetVolume(SourceId source, float volume) = 0;
    // A muted source goes on playing, silently.
    virtual void SetMute(SourceId source, bool mute) = 0;
    // Playing (muted or not) until stopped or, without loop, until the clip's end.
    virtual bool IsPlaying(SourceId source) const = 0;
};

}  // namespace platform
