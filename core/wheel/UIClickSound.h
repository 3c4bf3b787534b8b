#pragma once

#include <string>

#include "engine/Component.h"
#include "platform/AudioOutput.h"

namespace Corvax::Core::AgeVerification {

// A short sound on an object, played through the platform's audio output (silent without one).
class UIClickSound : public engine::Component {
  public:
    explicit UIClickSound(std::string clipResource) : clipResource_(std::move(clipResource)) {}
    ~UIClickSound() override;

    virtual void Play();
    virtual bool isPlaying() const;

  protected:
    void Awake() override;

  private:
    std::string clipResource_;
    platform::AudioOutput* output_ = nullptr;
    platform::AudioOutput::SourceId source_ = 0;
    platform::AudioOutput::ClipId clip_ = 0;
};

}  // namespace Corvax::Core::AgeVerification
