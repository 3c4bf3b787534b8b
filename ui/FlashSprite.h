#pragma once

#include "engine/Component.h"
#include "ui/Timing.h"

namespace kelvan {

// Blinks the image of its object: hidden at once when it starts, then shown and hidden in turn
// every `delay` seconds for as long as the object lives.
class FlashSprite : public engine::Component {
  public:
    float delay = 0.0f;

    bool isVisible() const { return visible_; }

  protected:
    void Start() override;
    void Update(float deltaTime) override;

  private:
    void Show(bool visible);

    PeriodicTimer timer_;
    bool visible_ = true;
};

}  // namespace kelvan
