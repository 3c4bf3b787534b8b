#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "platform/AudioOutput.h"

namespace backends {

// What a sound source was asked to do.
enum class AudioAction { Play, Loop, Stop };

// One play, loop or stop, at the clock's time; clip and resource are empty for a stop.
struct AudioCall {
    double time = 0.0;
    AudioAction action = AudioAction::Play;
    std::string channel;  // the source's label
    std::string clip;
    std::string resource;
};

// The trace line of a call:
// {"t":1.234,"audio":"play","channel":"VO","clip":"...","resource":"..."}.
std::string AudioTraceLine(const AudioCall& call);

// An audio output that plays nothing and records every play, loop and stop, for tests and
// headless runs. Clips last the length they were given, or a default; time is the clock's.
class RecordingAudioOutput : public platform::AudioOutput {
  public:
    using Clock = std::function<double()>;

    // The current state of one source.
    struct SourceState {
        std::string label;
        ClipId clip = 0;
        float volume = 1.0f;
        bool mute = false;
        bool loop = false;
        // Played and not stopped since; IsPlaying also knows when the clip has ended.
        bool playing = false;
        double startTime = 0.0;
    };

    explicit RecordingAudioOutput(Clock clock, double defaultClipLength = 1.0);

    // The length of the resource's clip; a negative one is taken as 0.
    void SetClipLength(std::string_view resource, double seconds);
    // Loading that resource fails from then on, as a file that is missing would.
    void FailToLoad(std::string_view resource);

    ClipId LoadClip(std::string_view resource, std::string_view name) override;
    double ClipLength(ClipId clip) const override;
    SourceId CreateSource(std::string_view label) override;
    void DestroySource(SourceId source) override;
    void Play(SourceId source, ClipId clip, bool loop) override;
    void Stop(SourceId source) override;
    void SetLoop(SourceId source, bool loop) override;
    void SetVolume(SourceId source, float volume) override;
    void SetMute(SourceId source, bool mute) override;
    bool IsPlaying(SourceId source) const override;

    const std::vector<AudioCall>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // Raised for every call as it is recorded.
    engine::Event<const AudioCall&> recorded;

    // The first live source with that label, or nullptr.
    const SourceState* Source(std::string_view label) const;
    const SourceState* Source(SourceId source) const;
    // The resource and name a clip was loaded with; empty for an unknown clip.
    std::string ClipResource(ClipId clip) const;
    std::string ClipName(ClipId clip) const;
    // Every resource asked for, in order, repeats included.
    const std::vector<std::string>& loads() const { return loads_; }

  private:
    struct Clip {
        std::string resource;
        std::string name;
    };

    SourceState* Find(SourceId source);
    bool StillPlaying(const SourceState& state) const;
    void Record(AudioAction action, const SourceState& state);

    Clock clock_;
    double defaultClipLength_;
    std::map<std::string, double, std::less<>> lengths_;
    std::set<std::string, std::less<>> failing_;
    std::map<ClipId, Clip> clips_;
    std::map<std::pair<std::string, std::string>, ClipId> clipIds_;
    std::map<SourceId, SourceState> sources_;
    std::vector<AudioCall> calls_;
    std::vector<std::string> loads_;
    ClipId lastClip_ = 0;
    SourceId lastSource_ = 0;
};

}  // namespace backends
