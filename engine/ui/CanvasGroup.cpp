#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

GroupState GroupStateOf(const GameObject& object) {
    GroupState state;
    for (const GameObject* o = &object; o; o = o->parent()) {
        const CanvasGroup* group = o->GetComponent<CanvasGroup>();
        if (!group || !group->isActiveAndEnabled()) continue;
        state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        if (group->ignoreParentGroups) break;
    }
    return state;
}

float Graphic::EffectiveAlpha() const {
    return Clamp01(color.a) * GroupStateOf(gameObject()).alpha;
}

}  // namespace engine
