#pragma once

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class Image;
}

namespace kelvan {

// Makes an image breathe while enabled: its opacity fades down and up again, resting at each
// end.
class PulseImage : public engine::Component {
  public:
    float fadeMin = 0.4f;
    float fadeMax = 1.0f;
    float fadeDuration = 0.5f;
    float fadeDelay = 0.7f;

    void SetImage(engine::Image* image);
    engine::Image* image() const { return image_.get(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Pulse();
    engine::Routine FadeTo(float alpha);

    engine::Weak<engine::Image> image_;
};

}  // namespace kelvan
