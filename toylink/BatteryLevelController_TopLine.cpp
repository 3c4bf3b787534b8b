#include "toylink/BatteryLevelController_TopLine.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "toylink/BLEManager.h"

namespace kelvan {

int BatteryLevelController_TopLine::ImageIndexFor(int level) const {
    const int index = static_cast<int>(std::floor(std::max(0, level) / stepsPerLevel));
    return std::min(index, NUM_BATTERY_LEVELS - 1);
}

void BatteryLevelController_TopLine::Start() {
    stepsPerLevel = 100.0f / NUM_BATTERY_LEVELS;
    StartRoutine("UpdateIcon", UpdateIcon());
}

engine::Routine BatteryLevelController_TopLine::UpdateIcon() {
    for (;;) {
        const BLEManager* link = BLEManager::Instance();
        const int index = ImageIndexFor(link ? link->GetBatteryLevel() : 0);
        auto* image = gameObject().GetComponent<engine::Image>();
        if (image && index < static_cast<int>(batteryImages.size()))
            image->sprite = batteryImages[index];
        co_await engine::Seconds{SEC_BETWEEN_UPDATES};
    }
}

}  // namespace kelvan
