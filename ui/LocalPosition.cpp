#include "ui/LocalPosition.h"

#include "engine/GameObject.h"

namespace kelvan {

engine::Vector2 LocalPosition(const engine::GameObject& object) {
    // Through the screen, so that the engine alone knows how anchors and canvases lay out.
    const engine::Vector2 pivotOnScreen = object.LocalToScreen().Apply({0, 0});
    const engine::GameObject* parent = object.parent();
    return parent ? parent->LocalToScreen().Inverse().Apply(pivotOnScreen) : pivotOnScreen;
}

void SetLocalPosition(engine::GameObject& object, engine::Vector2 position) {
    object.rectTransform().anchoredPosition += position - LocalPosition(object);
}

}  // namespace kelvan
