/*
 * Clones a light-bar pattern one level deep: the new object takes the pattern's layout, and each
 * direct child is recreated under it in the same order, with its layout and, if it has one, its
 * picture. Grandchildren, other components and the pattern's own shown or hidden state are not
 * carried over.
 */
#include "games/LightBarTemplate.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace kelvan {

engine::GameObject& CopyLightBarTemplate(const engine::GameObject& pattern,
                                         engine::GameObject& parent, std::string name) {
    engine::Engine& engine = parent.engine();
    engine::GameObject& bar = engine.CreateObject(std::move(name), &parent);
    bar.rectTransform() = pattern.rectTransform();
    for (std::size_t i = 0; i < pattern.childCount(); ++i) {
        const engine::GameObject& source = *pattern.GetChild(i);
        engine::GameObject& child = engine.CreateObject(source.name(), &bar);
        child.rectTransform() = source.rectTransform();
        if (const engine::Image* image = source.GetComponent<engine::Image>()) {
            auto& copy = child.AddComponent<engine::Image>();
            copy.sprite = image->sprite;
            copy.color = image->color;
            copy.raycastTarget = image->raycastTarget;
            copy.preserveAspect = image->preserveAspect;
        }
        // The child's own flag, so children of a hidden pattern still come out shown if they were
        // switched on themselves.
        child.SetActive(source.activeSelf());
    }
    return bar;
}

}  // namespace kelvan
