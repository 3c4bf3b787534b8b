#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "ui/Timing.h"

namespace kelvan {

// Base of the components that show the pictures of spriteArray one after another on the image
// of their object, from picture 0 each time they are enabled.
class SpriteAnimation : public engine::Component {
  public:
    std::vector<std::string> spriteArray;

    // The index of the picture shown; -1 before any was.
    int shownIndex() const { return shown_; }
    bool isAnimating() const { return animating_; }

  protected:
    // Seconds each picture stays.
    virtual float Period() const = 0;
    // Asked when the last picture has had its time; false stops there, leaving it shown.
    virtual bool ContinueAfterLastPicture() { return true; }

    void OnEnable() override;
    void Update(float deltaTime) override;
    void Stop() { animating_ = false; }
    void Show(int index);

  private:
    PeriodicTimer timer_;
    int shown_ = -1;
    bool animating_ = false;
};

}  // namespace kelvan
