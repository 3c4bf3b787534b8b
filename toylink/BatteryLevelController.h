#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Weak.h"
#include "toylink/LinkSubscription.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// A segmented battery bar: as many segments shown as the level reaches, red when low; shown
// only while the toy is connected.
class BatteryLevelController : public engine::Component {
  public:
    void SetFills(const std::vector<engine::GameObject*>& fills);
    int currentBatteryPercent = 20;
    int lowBatteryPercent = 10;
    engine::Color blueFill{110 / 255.0f, 255 / 255.0f, 214 / 255.0f, 1.0f};
    engine::Color redFill{231 / 255.0f, 46 / 255.0f, 51 / 255.0f, 1.0f};

    void Redraw();
    bool isBarShown() const { return barShown_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update(float deltaTime) override;

  private:
    void ShowBar(bool shown);

    std::vector<engine::Weak<engine::GameObject>> fills_;
    LinkSubscription<std::uint8_t> batteryLevelReceived_{&BLEManager::OnBatteryLevelReceived};
    bool barShown_ = true;
};

}  // namespace kelvan
