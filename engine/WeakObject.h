#pragma once

#include "engine/GameObject.h"
#include "engine/Weak.h"

namespace engine {

// A weak reference to a component, or an empty one for nullptr.
template <typename T>
Weak<T> WeakRef(T* component) {
    return component ? Weak<T>(component, component->lifeToken()) : Weak<T>();
}

// A weak reference to an object, or an empty one for nullptr.
inline Weak<GameObject> WeakRef(GameObject* object) {
    return object ? object->weak() : Weak<GameObject>();
}

// Sets the object active or inactive; does nothing once it is gone.
inline void SetActive(const Weak<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

// Whether the object is still there and active itself (whatever its parents are).
inline bool IsActiveSelf(const Weak<GameObject>& object) {
    const GameObject* o = object.get();
    return o && o->activeSelf();
}

}  // namespace engine
