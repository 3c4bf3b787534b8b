#include "audio/AudioSource.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace kelvan {

AudioSource::~AudioSource() {
    if (output_ && sourceId_) output_->DestroySource(sourceId_);
}

void AudioSource::Awake() {
    if (label_.empty()) label_ = gameObject().name();
    Connect();
}

bool AudioSource::Connect() {
    if (output_) return true;
    output_ = GetAudioOutput(engine());
    if (!output_) return false;
    sourceId_ = output_->CreateSource(label_);
    output_->SetVolume(sourceId_, volume_);
    output_->SetMute(sourceId_, mute_);
    output_->SetLoop(sourceId_, loop_);
    return true;
}

void AudioSource::SetVolume(float volume) {
    // The comparison form also turns NaN into silence.
    volume_ = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
    if (output_) output_->SetVolume(sourceId_, volume_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (output_) output_->SetMute(sourceId_, mute_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (output_) output_->SetLoop(sourceId_, loop_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        engine::Debug::LogWarning("AudioSource " + label_ +
                                  ": cannot play while its object is inactive or it is disabled.");
        return;
    }
    if (!clip_.IsLoaded() || !Connect()) return;
    output_->Play(sourceId_, clip_.id, loop_);
}

void AudioSource::Stop() {
    if (output_) output_->Stop(sourceId_);
}

bool AudioSource::isPlaying() const {
    return output_ && output_->IsPlaying(sourceId_);
}

void AudioSource::OnDisable() {
    if (isPlaying()) Stop();
}

}  // namespace kelvan
