#pragma once

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// Where the object's pivot sits in its parent's space, the parent's pivot being the origin
// (the anchored position plus the offset of its anchors).
engine::Vector2 LocalPosition(const engine::GameObject& object);
// Moves the object so that its pivot sits there, by changing its anchored position.
void SetLocalPosition(engine::GameObject& object, engine::Vector2 position);

}  // namespace kelvan
