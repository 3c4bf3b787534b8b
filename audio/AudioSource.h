#pragma once

#include <string>

#include "audio/AudioClip.h"
#include "engine/Component.h"
#include "platform/AudioOutput.h"

namespace kelvan {

// A sound source on an object: plays one clip at a time through the platform's audio output,
// with its own volume (0..1), mute and loop settings. It falls silent when its object is
// deactivated or destroyed.
class AudioSource : public engine::Component {
  public:
    // label names the source in logs and traces; empty: the object's name.
    explicit AudioSource(std::string label = {}) : label_(std::move(label)) {}
    ~AudioSource() override;

    const AudioClip& clip() const { return clip_; }
    // Takes effect at the next Play; what plays now goes on.
    void SetClip(AudioClip clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    // Plays the clip from its beginning; nothing without a loaded clip or while the source is
    // not active.
    void Play();
    void Stop();
    bool isPlaying() const;

    // The output's id of this source, for players that send their sound here; 0 without output.
    platform::AudioOutput::SourceId sourceId() const { return sourceId_; }
    const std::string& label() const { return label_; }

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    // Finds the output and makes this source's counterpart there, once.
    bool Connect();

    std::string label_;
    AudioClip clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    platform::AudioOutput* output_ = nullptr;
    platform::AudioOutput::SourceId sourceId_ = 0;
};

}  // namespace kelvan
