#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/SdlClipDecoder.h"
#include "engine/Resources.h"
#include "platform/AudioOutput.h"

namespace backends {

// The app's sound over SDL_mixer: a clip is a chunk loaded from the resource's bytes, a source is
// one mixer channel. Compressed clips are decoded in the background, and at once when first
// played or measured. Without a sound device it stays silent: clips still load (WAV files keep
// their length, other formats have length 0) and sources accept every call but never play.
//
// One at a time: it opens the mixer in its constructor and closes it in its destructor.
class SdlAudioOutput : public platform::AudioOutput {
  public:
    explicit SdlAudioOutput(const engine::Resources& resources);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // False when no sound device could be opened.
    bool HasDevice() const { return deviceOpen_; }
    // The mixer channel a source plays on, for checks of the mixer's own state.
    std::optional<int> Channel(SourceId source) const;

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

  private:
    struct Clip {
        std::string resource;
        std::string name;
        SdlClipDecoder::Chunk chunk;  // null without a device
        double length = 0.0;
        bool decoding = false;  // queued on the decoder, chunk and length not known yet
    };
    struct Source {
        std::string label;
        int channel = 0;
        ClipId clip = 0;
        float volume = 1.0f;
        bool mute = false;
        bool loop = false;
        std::uint64_t startTicks = 0;  // milliseconds, when the clip was last started
    };

    Source* Find(SourceId source);
    void ApplyVolume(const Source& source) const;
    std::optional<Clip> LoadChunk(const std::vector<std::uint8_t>& bytes);
    // The clip with its chunk in place, waiting for the decoder when needed.
    const Clip* Ready(ClipId clip) const;
    void SetChunk(Clip& clip, SdlClipDecoder::Chunk chunk) const;

    const engine::Resources& resources_;
    bool deviceOpen_ = false;
    bool subsystemStarted_ = false;
    // Chunks arrive from the decoder when first needed, also through const calls.
    mutable std::map<ClipId, Clip> clips_;
    mutable std::unique_ptr<SdlClipDecoder> decoder_;
    std::map<std::string, ClipId, std::less<>> clipIds_;
    std::map<SourceId, Source> sources_;
    std::vector<int> freeChannels_;
    int channelCount_ = 0;
    ClipId lastClip_ = 0;
    SourceId lastSource_ = 0;
};

}  // namespace backends
