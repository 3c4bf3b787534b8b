#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeName.h"

namespace engine {

// Base of a scene object with one well-known instance per type and engine: found in the
// loaded scenes or made on first access; the first one made stays the instance.
//
//     class GameManager : public engine::SceneSingleton<GameManager> { ... };
template <typename T>
class SceneSingleton : public Component {
  public:
    // The instance, found or made on demand; nullptr once the app quits or with no engine.
    static T* Instance();

  protected:
    // Registering here rather than in a hook means no subclass override can skip it.
    SceneSingleton();

    // Nothing by default; subclasses run it from their start step.
    virtual void OnCreate() {}

  private:
    // Keyed by the base, so a type cannot clash with a registration of another singleton kind.
    static std::type_index Key() { return typeid(SceneSingleton<T>); }
    static T* Registered(const Engine& engine) {
        return static_cast<T*>(engine.RegisteredSingleton(Key()));
    }
};

template <typename T>
SceneSingleton<T>::SceneSingleton() {
    // A later object neither replaces the first nor is destroyed.
    Engine* current = Engine::Current();
    if (current && !current->RegisteredSingleton(Key())) current->RegisterSingleton(Key(), *this);
}

template <typename T>
T* SceneSingleton<T>::Instance() {
    Engine* current = Engine::Current();
    if (!current) {
        Debug::LogError("The instance of " + TypeName<T>() +
                        " was asked for with no engine running: an engine must exist first.");
        return nullptr;
    }
    if (current->isQuitting()) return nullptr;
    if (T* registered = Registered(*current)) return registered;

    // The registered one may have gone while another object of the type lives on.
    if (T* found = current->FindObjectOfType<T>()) {
        current->RegisterSingleton(Key(), *found);
        return found;
    }

    const std::string typeName = TypeName<T>();
    Debug::LogWarning("No instance of " + typeName + ", a temporary one is created.");
    GameObject& object = current->CreateObject("Temp Instance of " + typeName);
    try {
        current->RegisterSingleton(Key(), object.AddComponent<T>());
    } catch (...) {
        // A T that cannot be made leaves no empty object behind.
        current->Destroy(object);
    }
    T* created = Registered(*current);
    if (!created) Debug::LogError("Problem during the creation of " + typeName);
    return created;
}

}  // namespace engine
