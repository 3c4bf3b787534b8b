#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Engine.h"

namespace engine {

GameObject::GameObject(EngineKey, Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components, each in reverse order of creation.
    while (!children_.empty())
        children_.pop_back();
    while (!components_.empty())
        components_.pop_back();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->UpdateActiveState(*this);
}

GameObject* GameObject::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it =
        std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    if (newParent) {
        std::function<void(GameObject&)> moveScene = [&](GameObject& o) {
            o.scene_ = newParent->scene_;
            for (auto& c : o.children_)
                moveScene(*c);
        };
        moveScene(*this);
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    engine_->UpdateActiveState(*this);
}

std::size_t GameObject::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void GameObject::SetSiblingIndex(std::size_t index) {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    const std::size_t from = GetSiblingIndex();
    index = std::min(index, siblings.size() - 1);
    if (from == index) return;
    std::unique_ptr<GameObject> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<std::size_t>(-1));
}

void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == part && !child->destroyRequested_) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    engine_->Register(c);
    if (activeInHierarchy_) engine_->Activate(c);
    return c;
}

namespace {

const Canvas* RootCanvas(const GameObject& object) {
    return object.parent() ? nullptr : object.GetComponent<Canvas>();
}

}  // namespace

Vector2 GameObject::ParentSize() const {
    if (parent_) return parent_->RectSize();
    const Screen& s = engine_->screen();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

Vector2 GameObject::RectSize() const {
    if (const Canvas* canvas = RootCanvas(*this)) {
        const Screen& s = engine_->screen();
        return Vector2{static_cast<float>(s.width), static_cast<float>(s.height)} /
               canvas->ScaleFactor(s);
    }
    return rect_.SizeIn(ParentSize());
}

Affine2D GameObject::LocalToScreen() const {
    if (const Canvas* canvas = RootCanvas(*this)) {
        const Screen& s = engine_->screen();
        const float scale = canvas->ScaleFactor(s);
        return Affine2D::Translate({s.width / 2.0f, s.height / 2.0f}) *
               Affine2D::Scale(scale, scale);
    }
    // A root without canvas hangs from the screen's lower-left corner.
    const Affine2D parentToScreen = parent_ ? parent_->LocalToScreen() : Affine2D{};
    const Vector2 parentPivot = parent_ ? parent_->EffectivePivot() : Vector2{0, 0};
    const Vector2 position = rect_.LocalPositionIn(ParentSize(), parentPivot);
    return parentToScreen * Affine2D::Translate(position) *
           Affine2D::RotateDegrees(rect_.localEulerAngles.z) *
           Affine2D::Scale(rect_.localScale.x, rect_.localScale.y);
}

Vector2 GameObject::EffectivePivot() const {
    return RootCanvas(*this) ? Vector2{0.5f, 0.5f} : rect_.pivot;
}

Vector2 GameObject::ScreenCenter() const {
    const Vector2 size = RectSize();
    const Vector2 pivot = EffectivePivot();
    return LocalToScreen().Apply((Vector2{0.5f, 0.5f} - pivot) * size);
}

bool GameObject::ContainsScreenPoint(Vector2 point) const {
    const Vector2 size = RectSize();
    const Vector2 pivot = EffectivePivot();
    const Vector2 local = LocalToScreen().Inverse().Apply(point);
    const Rect bounds{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return bounds.Contains(local);
}

}  // namespace engine
