#include "settings/SettingsCollider.h"

#include <string_view>

#include "engine/GameObject.h"
#include "settings/SettingsSceneController.h"

namespace kelvan {

namespace {

struct ScreenBox {
    float x0, y0, x1, y1;
};

ScreenBox BoxOf(const engine::GameObject& object) {
    const engine::Affine2D toScreen = object.LocalToScreen();
    const engine::Vector2 size = object.RectSize();
    const engine::Vector2 pivot = object.rectTransform().pivot;
    const engine::Vector2 a = toScreen.Apply({-pivot.x * size.x, -pivot.y * size.y});
    const engine::Vector2 b = toScreen.Apply({(1 - pivot.x) * size.x, (1 - pivot.y) * size.y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool Overlap(const ScreenBox& a, const ScreenBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool IsHeader(std::string_view name) {
    return name.starts_with("Section") && name.find("Item") == std::string_view::npos;
}

}  // namespace

void SettingsCollider::LateUpdate() {
    engine::GameObject* rows = panel.get();
    engine::GameObject* controller = controllerObject.get();
    if (!rows || !controller) return;
    const ScreenBox zone = BoxOf(gameObject());
    for (std::size_t i = 0; i < rows->childCount(); ++i) {
        const engine::GameObject& row = *rows->GetChild(i);
        if (!row.activeInHierarchy() || !IsHeader(row.name())) continue;
        const bool overlaps = Overlap(zone, BoxOf(row));
        if (!overlaps) {
            inside_.erase(row.name());
            continue;
        }
        if (!inside_.insert(row.name()).second) continue;
        if (auto* settings = controller->GetComponent<SettingsSceneController>())
            settings->OnEnterCollision(row.name());
    }
}

}  // namespace kelvan
