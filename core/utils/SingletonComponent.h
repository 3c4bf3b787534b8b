#pragma once

#include <typeindex>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeName.h"

namespace Corvax::Utils {

// Base of a core-library scene object with one instance per type and engine, made on first
// access; the last one made takes over.
//
//     class AnalyticManager : public Corvax::Utils::SingletonComponent<AnalyticManager> { ... };
template <typename T>
class SingletonComponent : public engine::Component {
  public:
    // The registered object; a new object named after the type with a T on it when there is
    // none; nullptr with no engine.
    static T* instance();
    static bool HasInstance();

  protected:
    // Registering here rather than in a hook means no subclass override can skip it.
    SingletonComponent();

  private:
    // Keyed by the base, so a type cannot clash with a registration of another singleton kind.
    static std::type_index Key() { return typeid(SingletonComponent<T>); }
};

template <typename T>
SingletonComponent<T>::SingletonComponent() {
    engine::Engine* current = engine::Engine::Current();
    if (!current) return;
    if (current->RegisteredSingleton(Key())) engine::Debug::LogError("Singleton already exists");
    current->RegisterSingleton(Key(), *this);
}

template <typename T>
T* SingletonComponent<T>::instance() {
    engine::Engine* current = engine::Engine::Current();
    if (!current) {
        engine::Debug::LogError(
            "The instance of " + engine::TypeName<T>() +
            " was asked for with no engine running: an engine must exist first.");
        return nullptr;
    }
    if (engine::Component* registered = current->RegisteredSingleton(Key()))
        return static_cast<T*>(registered);
    // The new T registers itself as it is made.
    return &current->CreateObject(engine::TypeName<T>()).template AddComponent<T>();
}

template <typename T>
bool SingletonComponent<T>::HasInstance() {
    const engine::Engine* current = engine::Engine::Current();
    return current && current->RegisteredSingleton(Key());
}

}  // namespace Corvax::Utils
