#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "engine/Log.h"

namespace engine {

namespace {

Engine* g_current = nullptr;

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return parts;
}

// Whether the object ends the path: its name is the last part, its parent the one before...
// A leading '/' ties the first part to a root.
bool MatchesPath(const GameObject& object, std::string_view path) {
    const bool rooted = path.starts_with('/');
    if (rooted) path.remove_prefix(1);
    const std::vector<std::string_view> parts = SplitPath(path);
    if (parts.empty()) return false;
    const GameObject* o = &object;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!o || o->name() != *it) return false;
        o = o->parent();
    }
    return !rooted || o == nullptr;
}

void LogHookException(const Component& c, const char* hook, const char* what) {
    Debug::Write(LogLevel::Exception, std::string(hook) + " of a component on '" +
                                          c.gameObject().Path() + "' threw: " + what);
}

}  // namespace

Engine::Engine() : previous_(g_current) {
    g_current = this;
}

Engine::~Engine() {
    for (auto& scene : scenes_)
        for (auto& root : scene->roots_)
            RequestDestroy(*root);
    FinishPendingDestroys();
    scenes_.clear();
    g_current = previous_;
}

Engine* Engine::Current() {
    return g_current;
}

// ---------------------------------------------------------------------------------- Objects

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    Scene& scene = parent ? parent->scene() : SceneForNewRoots();
    auto object = std::make_unique<GameObject>(EngineKey{}, *this, scene, std::move(name));
    GameObject& ref = *object;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        scene.roots_.push_back(std::move(object));
    }
    UpdateActiveState(ref);
    return ref;
}

void Engine::Destroy(GameObject& object) {
    RequestDestroy(object);
}

void Engine::Destroy(Component& component) {
    if (component.destroyRequested_) return;
    scheduler_.StopAll(&component);
    Deactivate(component);
    component.destroyRequested_ = true;
    pendingComponentDestroys_.push_back(component.weak());
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent())
        root = root->parent();
    if (!survivors_) {
        survivors_ = &NewScene("DontDestroyOnLoad");
        survivors_->loaded_ = true;
    }
    Scene& from = root->scene();
    if (&from == survivors_) return;
    auto it = std::find_if(from.roots_.begin(), from.roots_.end(),
                           [root](const auto& p) { return p.get() == root; });
    if (it == from.roots_.end()) return;
    survivors_->roots_.push_back(std::move(*it));
    from.roots_.erase(it);
    std::function<void(GameObject&)> move = [&](GameObject& o) {
        o.scene_ = survivors_;
        for (auto& c : o.children_)
            move(*c);
    };
    move(*root);
    // A root made a survivor while its scene was still being built is live from now on.
    UpdateActiveState(*root);
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        for (std::size_t i = 0; i < o.children_.size(); ++i)
            walk(*o.children_[i]);
    };
    auto visitScene = [&](const Scene& scene) {
        for (std::size_t i = 0; i < scene.roots_.size(); ++i)
            walk(*scene.roots_[i]);
    };
    for (const auto& scene : scenes_)
        if (scene.get() != survivors_) visitScene(*scene);
    if (survivors_) visitScene(*survivors_);
}

std::vector<GameObject*> Engine::FindAll(std::string_view nameOrPath, bool includeInactive) const {
    std::vector<GameObject*> found;
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    ForEachObject([&](GameObject& o) {
        if (o.IsBeingDestroyed() || (!includeInactive && !o.activeInHierarchy())) return;
        if (isPath ? MatchesPath(o, nameOrPath) : o.name() == nameOrPath) found.push_back(&o);
    });
    return found;
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    auto found = FindAll(nameOrPath, false);
    return found.empty() ? nullptr : found.front();
}

// ----------------------------------------------------------------------------------- Scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Engine::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded: no scene of that name is registered. Register its "
                        "builder with Engine::RegisterScene first.");
        return false;
    }
    pendingLoads_.push_back(PendingLoad{std::string(name), mode, nullptr});
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!LoadScene(name, mode)) return nullptr;
    auto operation = std::make_shared<AsyncOperation>();
    pendingLoads_.back().operation = operation;
    return operation;
}

bool Engine::UnloadScene(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Debug::LogWarning("Scene '" + std::string(name) +
                          "' couldn't be unloaded: it is not loaded.");
        return false;
    }
    pendingUnloads_.emplace_back(name);
    return true;
}

Scene* Engine::GetSceneByName(std::string_view name) const {
    for (const auto& scene : scenes_)
        if (scene.get() != survivors_ && scene->loaded_ && scene->name_ == name) return scene.get();
    return nullptr;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : scenes_)
        if (scene.get() != survivors_ && scene->loaded_) loaded.push_back(scene.get());
    return loaded;
}

Scene& Engine::NewScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(EngineKey{}, std::move(name), nextSceneOrder_++));
    return *scenes_.back();
}

Scene& Engine::SceneForNewRoots() {
    if (buildingScene_) return *buildingScene_;
    if (activeScene_) return *activeScene_;
    Scene& scene = NewScene("Untitled");
    scene.loaded_ = true;
    activeScene_ = &scene;
    return scene;
}

void Engine::DestroyScene(Scene& scene) {
    for (auto& root : scene.roots_)
        RequestDestroy(*root);
    FinishPendingDestroys();
    RemoveScene(scene);
}

void Engine::RemoveScene(Scene& scene) {
    const bool wasActive = activeScene_ == &scene;
    std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
    if (wasActive) {
        activeScene_ = nullptr;
        for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
            if (it->get() != survivors_ && (*it)->loaded_) {
                activeScene_ = it->get();
                break;
            }
    }
}

void Engine::BuildScene(const PendingLoad& load) {
    auto builder = builders_.find(load.name);
    if (builder == builders_.end()) return;
    // A press of the old picture means nothing in the new one: what it held lets go now, while
    // its handlers still exist, and a finger kept down drags nothing until it is lifted.
    eventSystem_.CancelPresses(input_);
    if (load.mode == LoadSceneMode::Single) {
        std::vector<Scene*> old;
        for (auto& s : scenes_)
            if (s.get() != survivors_) old.push_back(s.get());
        for (Scene* s : old)
            DestroyScene(*s);
    }
    Scene& scene = NewScene(load.name);
    buildingScene_ = &scene;
    try {
        builder->second(*this);
    } catch (const std::exception& e) {
        Debug::Write(LogLevel::Exception, "Building scene '" + load.name + "' threw: " + e.what());
    }
    buildingScene_ = nullptr;
    scene.loaded_ = true;
    if (load.mode == LoadSceneMode::Single || !activeScene_) activeScene_ = &scene;
    // Awake and OnEnable run once the whole scene exists.
    for (std::size_t i = 0; i < scene.roots_.size(); ++i)
        UpdateActiveState(*scene.roots_[i]);
    sceneLoaded.Raise(scene, load.mode);
    if (load.operation) {
        load.operation->progress_ = 1.0f;
        load.operation->done_ = true;
        load.operation->completed.Raise();
    }
}

void Engine::ApplySceneLoads() {
    std::vector<std::string> unloads;
    unloads.swap(pendingUnloads_);
    for (const auto& name : unloads)
        if (Scene* scene = GetSceneByName(name)) DestroyScene(*scene);

    // Loads asked for while these run wait for the next frame.
    std::vector<PendingLoad> loads;
    loads.swap(pendingLoads_);
    std::vector<PendingLoad> waiting;
    for (auto& load : loads) {
        if (load.operation) {
            if (!load.readied) {
                load.readied = true;
                load.operation->progress_ = 0.9f;
            }
            if (!load.operation->allowSceneActivation) {
                waiting.push_back(std::move(load));
                continue;
            }
        }
        BuildScene(load);
    }
    pendingLoads_.insert(pendingLoads_.begin(), std::make_move_iterator(waiting.begin()),
                         std::make_move_iterator(waiting.end()));
}

// ------------------------------------------------------------------------------- Lifecycle

void Engine::Register(Component& component) {
    component.registryIndex_ = components_.size();
    components_.push_back(&component);
}

void Engine::CompactComponents() {
    if (!componentsDirty_) return;
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->registryIndex_ = i;
    componentsDirty_ = false;
}

void Engine::CallHook(Component& component, const char* hook, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogHookException(component, hook, e.what());
    } catch (...) {
        LogHookException(component, hook, "an unknown exception");
    }
}

void Engine::Activate(Component& c) {
    GameObject& object = c.gameObject();
    if (!object.activeInHierarchy_ || c.destroyRequested_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        CallHook(c, "Awake", [&] { c.Awake(); });
    }
    if (c.enabled_ && !c.enableCalled_ && !c.destroyRequested_ && object.activeInHierarchy_) {
        c.enableCalled_ = true;
        CallHook(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void Engine::Deactivate(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    CallHook(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::UpdateActiveState(GameObject& object) {
    const bool parentActive =
        object.parent_ ? object.parent_->activeInHierarchy_ : object.scene_->loaded_;
    const bool active = object.activeSelf_ && !object.destroyRequested_ && parentActive;
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    // Hooks may add components or children, or flip the state again: walk by index and let
    // Activate and the recursion re-check.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (active) {
            Activate(c);
        } else {
            scheduler_.StopAll(&c);
            Deactivate(c);
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        UpdateActiveState(*object.children_[i]);
}

void Engine::RequestDestroy(GameObject& object) {
    if (object.destroyRequested_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroyRequested_ = true;
        for (auto& c : o.components_)
            scheduler_.StopAll(c.get());
        for (auto& child : o.children_)
            mark(*child);
    };
    mark(object);
    UpdateActiveState(object);
    pendingDestroys_.push_back(object.weak());
}

void Engine::FinishDestroy(GameObject& object) {
    std::function<void(GameObject&)> callOnDestroy = [&](GameObject& o) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.awoken_) {
                c.awoken_ = false;
                CallHook(c, "OnDestroy", [&] { c.OnDestroy(); });
            }
        }
        for (std::size_t i = 0; i < o.children_.size(); ++i)
            callOnDestroy(*o.children_[i]);
    };
    callOnDestroy(object);
    auto& siblings = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& p) { return p.get() == &object; });
    if (it != siblings.end()) {
        std::unique_ptr<GameObject> doomed = std::move(*it);
        siblings.erase(it);
    }
}

void Engine::FinishPendingDestroys() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!pendingDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        std::vector<Weak<Component>> components;
        components.swap(pendingComponentDestroys_);
        for (auto& weak : components) {
            Component* c = weak.get();
            if (!c) continue;
            if (c->awoken_) {
                c->awoken_ = false;
                CallHook(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
            auto& list = c->gameObject().components_;
            auto it =
                std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                std::unique_ptr<Component> doomed = std::move(*it);
                list.erase(it);
            }
        }
        std::vector<Weak<GameObject>> objects;
        objects.swap(pendingDestroys_);
        for (auto& weak : objects)
            if (GameObject* o = weak.get()) FinishDestroy(*o);
    }
}

// ------------------------------------------------------------------------------ Frame loop

void Engine::RunStarts() {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        try {
            c->Start();
        } catch (const std::exception& e) {
            LogHookException(*c, "Start", e.what());
        }
    }
}

void Engine::RunUpdates(float deltaTime) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        try {
            c->Update(deltaTime);
        } catch (const std::exception& e) {
            LogHookException(*c, "Update", e.what());
        }
    }
}

void Engine::RunLateUpdates() {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        try {
            c->LateUpdate();
        } catch (const std::exception& e) {
            LogHookException(*c, "LateUpdate", e.what());
        }
    }
}

void Engine::Frame(double realDeltaSeconds) {
    if (!(realDeltaSeconds >= 0.0)) realDeltaSeconds = 0.0;  // also catches NaN
    const double gameDelta = std::min(realDeltaSeconds, double{time_.maximumDeltaTime}) *
                             std::max(0.0f, time_.timeScale);
    ++time_.frameCount;
    time_.realtimeAsDouble += realDeltaSeconds;
    time_.timeAsDouble += gameDelta;
    time_.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    time_.deltaTime = static_cast<float>(gameDelta);
    time_.realtimeSinceStartup = static_cast<float>(time_.realtimeAsDouble);
    time_.time = static_cast<float>(time_.timeAsDouble);

    input_.BeginFrame();
    mainThread_.RunPending();
    eventSystem_.Process(input_);
    RunStarts();
    RunUpdates(time_.deltaTime);
    scheduler_.RunFrameStep();
    RunLateUpdates();
    FinishPendingDestroys();
    ApplySceneLoads();
    if (render) render(*this);
    scheduler_.RunEndOfFrameStep();
    FinishPendingDestroys();
    CompactComponents();
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Frame(FixedStep());
}

void Engine::StepSeconds(double seconds) {
    if (!(seconds > 0.0)) return;
    // The small allowance keeps 1.0 s at 60 fps at 60 frames despite rounding.
    StepFrames(static_cast<int>(std::ceil(seconds / FixedStep() - 1e-9)));
}

// ------------------------------------------------------------------------------ App events

void Engine::Broadcast(const char* hook, const std::function<void(Component&)>& call) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        CallHook(*c, hook, [&] { call(*c); });
    }
}

void Engine::SetFocus(bool hasFocus) {
    // The releases of whatever is held now go to the window that took the focus; queued, so
    // that a press queued before the loss ends too.
    if (!hasFocus) input_.CancelPointers();
    Broadcast("OnApplicationFocus", [hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Engine::SetPaused(bool paused) {
    Broadcast("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::Quit() {
    if (quitting_) return;
    Broadcast("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
    quitting_ = true;
    if (settings_) settings_->Save();
}

// -------------------------------------------------------------------------------- Services

platform::SettingsStore& Engine::settings() {
    if (!settings_)
        throw std::logic_error(
            "The engine has no settings store: give it one with Engine::SetSettingsStore "
            "before the app reads or writes settings.");
    return *settings_;
}

void Engine::SetSettingsStore(std::unique_ptr<platform::SettingsStore> store) {
    settings_ = std::move(store);
}

Component* Engine::RegisteredSingleton(std::type_index type) const {
    auto it = singletons_.find(type);
    return it == singletons_.end() ? nullptr : it->second.get();
}

void Engine::RegisterSingleton(std::type_index type, Component& instance) {
    singletons_[type] = instance.weak();
}

}  // namespace engine
