#pragma once

#include <cstddef>
#include <string_view>

#include "engine/Routine.h"
#include "engine/Weak.h"

namespace engine {

class Engine;
class GameObject;
struct RectTransform;

// Base of every behaviour and widget attached to an object.
//
// The engine calls the hooks in this order; each does nothing by default:
//  - Awake: once, when the object is first active in a loaded scene (at once when the
//    component is added to such an object; for a scene being loaded, after the whole scene
//    has been built).
//  - OnEnable: after Awake, and each time the component becomes active and enabled again.
//  - Start: once, at the beginning of the frame of its first Update.
//  - Update(deltaTime): every frame while active and enabled, with the game-time step.
//  - LateUpdate: every frame, after every Update and the routine step.
//  - OnDisable: when it stops being active and enabled (deactivated, disabled, destroyed).
//  - OnDestroy: once, when it is destroyed, if Awake ran.
//  - OnApplicationFocus, OnApplicationPause, OnApplicationQuit: to active and enabled
//    components when the app gains or loses focus, pauses or resumes, or quits.
// An exception thrown from a hook is logged and the frame goes on.
//
// Routines started here belong to the component: they stop when the object is deactivated
// or destroyed, and StopRoutine(name) stops every routine of that name.
class Component {
  public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const;
    RectTransform& rectTransform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    // Starts a routine under a name (for StopRoutine); its first step runs before this returns.
    // On an inactive object the routine is not started and an error is logged.
    RoutineId StartRoutine(std::string_view name, Routine routine);
    RoutineId StartRoutine(Routine routine) { return StartRoutine({}, std::move(routine)); }
    void StopRoutine(std::string_view name);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

    Weak<Component> weak() { return Weak<Component>(this, life_); }
    const LifeToken& lifeToken() const { return life_; }

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class GameObject;
    friend class Engine;

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyRequested_ = false;
    std::size_t registryIndex_ = 0;  // place in the engine's list of live components
    LifeToken life_;
};

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {

template <typename T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace engine
