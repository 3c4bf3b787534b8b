#pragma once

#include "engine/Component.h"

namespace engine {

class GameObject;

// Fades and locks a whole subtree: alpha multiplies the alpha of every graphic below,
// interactable=false disables every control below, blocksRaycasts=false lets the pointer
// pass through.
class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the walk: groups above this one do not apply below it.
    bool ignoreParentGroups = false;
};

// The combined effect of the canvas groups from an object up to the root.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine
