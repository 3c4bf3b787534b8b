#include "toylink/BatteryLevelController.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "toylink/BLEManager.h"

namespace kelvan {

void BatteryLevelController::SetFills(const std::vector<engine::GameObject*>& fills) {
    fills_.clear();
    for (engine::GameObject* fill : fills)
        if (fill) fills_.push_back(fill->weak());
}

void BatteryLevelController::OnEnable() {
    batteryLevelReceived_.Subscribe(BLEManager::Instance(), [this](std::uint8_t) { Redraw(); });
}

void BatteryLevelController::OnDisable() {
    batteryLevelReceived_.Reset();
}

void BatteryLevelController::Start() {
    Redraw();
}

void BatteryLevelController::Redraw() {
    if (BLEManager* link = BLEManager::Instance()) currentBatteryPercent = link->GetBatteryLevel();
    if (fills_.empty()) return;
    const int step = 100 / static_cast<int>(fills_.size());
    const bool low = currentBatteryPercent <= lowBatteryPercent;
    for (std::size_t i = 0; i < fills_.size(); ++i) {
        engine::GameObject* fill = fills_[i].get();
        if (!fill) continue;
        const bool shown = static_cast<int>(i) * step < currentBatteryPercent;
        fill->SetActive(shown);
        if (auto* image = fill->GetComponent<engine::Image>())
            image->color = shown && low ? redFill : blueFill;
    }
}

void BatteryLevelController::Update(float) {
    const BLEManager* link = BLEManager::Instance();
    ShowBar(link && link->IsConnectedToToy());
}

void BatteryLevelController::ShowBar(bool shown) {
    if (shown == barShown_) return;
    barShown_ = shown;
    // Hidden by its group rather than deactivated, so this component keeps running to show it
    // again.
    auto* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (!group) group = &gameObject().AddComponent<engine::CanvasGroup>();
    group->alpha = shown ? 1.0f : 0.0f;
    group->blocksRaycasts = shown;
}

}  // namespace kelvan
