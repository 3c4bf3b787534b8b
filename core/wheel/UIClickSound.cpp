/*
 * Plays one clip on a source of its own, both obtained from the platform's audio output in Awake;
 * before that, or without an output, Play does nothing and isPlaying is false.
 */
#include "core/wheel/UIClickSound.h"

#include "engine/Engine.h"

namespace Corvax::Core::AgeVerification {

UIClickSound::~UIClickSound() {
    if (output_ && source_) output_->DestroySource(source_);
}

void UIClickSound::Awake() {
    output_ = engine().platform().Get<platform::AudioOutput>();
    if (!output_) return;
    source_ = output_->CreateSource(gameObject().name());
    clip_ = output_->LoadClip(clipResource_, clipResource_);
}

void UIClickSound::Play() {
    if (output_ && source_ && clip_) output_->Play(source_, clip_, false);
}

bool UIClickSound::isPlaying() const {
    return output_ && source_ && output_->IsPlaying(source_);
}

}  // namespace Corvax::Core::AgeVerification
