#include "app/ToyStatusIcons.h"

#include "app/SceneKit.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "toylink/BatteryLevelController_TopLine.h"
#include "toylink/BluetoothStatusController.h"

namespace kelvan {

namespace {

std::string StatusSprite(const std::string& name) {
    return "Sprites/UnderTheHood/UnderTheHood_" + name;
}

}  // namespace

engine::GameObject& ToyStatusIcons(engine::GameObject& parent, const std::string& prefix,
                                   engine::Vector2 position) {
    auto& status = parent.engine().CreateObject("toyStatus", &parent);
    status.rectTransform().anchoredPosition = position;
    status.rectTransform().sizeDelta = {240, 100};
    auto& battery = SceneKit::Image(status, prefix + "BatteryIcon", StatusSprite("Battery_00"),
                                    {-50, 0}, {120, 60});
    battery.raycastTarget = false;
    auto& level = battery.gameObject().AddComponent<BatteryLevelController_TopLine>();
    for (int i = 0; i < BatteryLevelController_TopLine::NUM_BATTERY_LEVELS; ++i) {
        const std::string index = (i < 10 ? "0" : "") + std::to_string(i);
        level.batteryImages.push_back(StatusSprite("Battery_" + index));
    }
    auto& linkOn =
        SceneKit::Image(status, prefix + "LinkOn", StatusSprite("Link_On"), {70, 0}, {80, 80});
    auto& linkOff =
        SceneKit::Image(status, prefix + "LinkOff", StatusSprite("Link_Off"), {70, 0}, {80, 80});
    linkOn.raycastTarget = linkOff.raycastTarget = false;
    status.AddComponent<BluetoothStatusController>().SetIndicators(&linkOn.gameObject(),
                                                                   &linkOff.gameObject());
    return status;
}

}  // namespace kelvan
