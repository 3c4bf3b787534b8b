#pragma once

#include <limits>

#include "ui/SpriteAnimation.h"

namespace kelvan {

// Plays its pictures as a flip-book at `fps` pictures a second, numTimesToCycle times through,
// and stops on the last picture.
class CycleThroughSpriteArrayNumTimes : public SpriteAnimation {
  public:
    int numTimesToCycle = 1;
    float fps = 12.0f;

    void StopCycling() { Stop(); }
    int timesCycled() const { return timesCycled_; }

  protected:
    // A rate of zero or less holds the first picture.
    float Period() const override {
        return fps > 0.0f ? 1.0f / fps : std::numeric_limits<float>::infinity();
    }
    bool ContinueAfterLastPicture() override { return ++timesCycled_ < numTimesToCycle; }
    void OnEnable() override;

  private:
    int timesCycled_ = 0;
};

}  // namespace kelvan
