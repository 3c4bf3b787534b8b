#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Weak.h"

namespace engine {

class Component;
class Engine;
class Scene;

// Lets only the engine make objects and scenes, while std::make_unique does the allocation.
class EngineKey {
    friend class Engine;
    EngineKey() = default;
};

// A named node of a scene tree: active flag, tag, rect transform, children and components.
// Made by Engine::CreateObject and ended by Engine::Destroy; never owned by user code.
class GameObject {
  public:
    GameObject(EngineKey, Engine& engine, Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself, every ancestor active, in a loaded scene and not being destroyed.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    RectTransform& rectTransform() { return rect_; }
    const RectTransform& rectTransform() const { return rect_; }

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t index) const;
    // Moves the object under another parent (nullptr: a root of its scene), keeping its
    // local layout values; it becomes the last child.
    void SetParent(GameObject* parent);
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // The descendant at a relative path such as "Panel/Button", active or not.
    GameObject* Find(std::string_view path) const;
    // "Root/Panel/Button".
    std::string Path() const;
    bool IsChildOf(const GameObject& ancestor) const;

    Scene& scene() const { return *scene_; }
    Engine& engine() const { return *engine_; }
    bool IsBeingDestroyed() const { return destroyRequested_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object or the first descendant (depth first) with a T.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // This object or the nearest ancestor with a T.
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Layout in screen space (pixels, origin at the lower left).
    Vector2 RectSize() const;
    Affine2D LocalToScreen() const;
    Vector2 ScreenCenter() const;
    bool ContainsScreenPoint(Vector2 point) const;

    Weak<GameObject> weak() { return Weak<GameObject>(this, life_); }

  private:
    friend class Engine;
    friend class Scene;

    Component& Attach(std::unique_ptr<Component> component);
    Vector2 ParentSize() const;
    Vector2 EffectivePivot() const;  // a root canvas is centred on the screen

    Engine* engine_;
    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;
    RectTransform rect_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken life_;
};

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent: T must derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
