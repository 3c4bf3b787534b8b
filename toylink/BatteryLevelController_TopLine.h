#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

namespace kelvan {

// The battery icon: every 5 s it shows the picture of the toy's battery level, out of 21.
class BatteryLevelController_TopLine : public engine::Component {
  public:
    static constexpr int NUM_BATTERY_LEVELS = 21;
    static constexpr float SEC_BETWEEN_UPDATES = 5.0f;

    // Sprite names, lowest level first.
    std::vector<std::string> batteryImages;
    float stepsPerLevel = 100.0f / NUM_BATTERY_LEVELS;

    // The picture index for a level; 100 and above show the last picture.
    int ImageIndexFor(int level) const;

  protected:
    void Start() override;

  private:
    engine::Routine UpdateIcon();
};

}  // namespace kelvan
