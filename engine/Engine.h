#pragma once

// The engine: one per running app (and one per test). Index:
//  - objects: CreateObject, Destroy, DontDestroyOnLoad, Find, FindObjectOfType
//  - scenes: RegisterScene, LoadScene, LoadSceneAsync, UnloadScene
//  - frame loop: Frame, StepFrames, StepSeconds; Time, Screen, Input
//  - app events: SetFocus, SetPaused, Quit
//  - services: main-thread queue, resources, settings store, random source, singletons

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/MainThreadQueue.h"
#include "engine/PlatformServices.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "platform/SettingsStore.h"

namespace engine {

// Runs scenes of objects and components frame by frame on a clock it is given.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process while one exists (the newest, should tests nest them).
    static Engine* Current();

    // ---- Objects
    // A new active object: a child of parent, or a root of the scene being built (else of
    // the active scene).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // The object ends at the end of the frame; its routines stop at once and it is no longer
    // found, updated or hit by the pointer.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Moves the object's root out of its scene, so that single loads leave it alone.
    void DontDestroyOnLoad(GameObject& object);
    // The first active object with that name, or at that path ("Canvas/Panel/Button").
    GameObject* Find(std::string_view nameOrPath) const;
    // Every object, active or not, with that name or path, in hierarchy order.
    std::vector<GameObject*> FindAll(std::string_view nameOrPath, bool includeInactive) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Visits every object of every scene in hierarchy order (scenes in load order).
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;

    // ---- Scenes
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const { return builders_.contains(name); }
    // Loads at the end of the current frame; false (and an error logged) for a name without
    // builder, which leaves every loaded scene as it is.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads in the background; nullptr (and an error logged) for a name without builder.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects at the end of the current frame; false if it is not loaded.
    bool UnloadScene(std::string_view name);
    // Raised once a loaded scene is built and awake, with the mode it was loaded in.
    Event<const Scene&, LoadSceneMode> sceneLoaded;
    Scene* GetActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
    Scene* GetSceneByName(std::string_view name) const;
    // Loaded scenes in load order, without the one holding the survivors of single loads.
    std::vector<Scene*> LoadedScenes() const;

    // ---- Frame loop
    // One frame that took realDeltaSeconds of real time.
    void Frame(double realDeltaSeconds);
    // Frames at the fixed rate (targetFrameRate, 60 by default).
    void StepFrames(int frames);
    // As many fixed-rate frames as make up at least the given seconds.
    void StepSeconds(double seconds);
    double FixedStep() const { return 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60); }
    int targetFrameRate = 60;
    // Called once per frame after LateUpdate, where a renderer draws the object tree.
    std::function<void(Engine&)> render;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    Input& input() { return input_; }
    EventSystem& eventSystem() { return eventSystem_; }
    RoutineScheduler& routines() { return scheduler_; }

    // ---- App events
    void SetFocus(bool hasFocus);
    void SetPaused(bool paused);
    // Tells every component, saves the settings and asks the frame loop to stop.
    void Quit();
    bool isQuitting() const { return quitting_; }

    // ---- Services
    MainThreadQueue& mainThread() { return mainThread_; }
    Resources& resources() { return resources_; }
    // Throws std::logic_error when none was given: a wiring fault, not a runtime condition.
    platform::SettingsStore& settings();
    bool HasSettingsStore() const { return settings_ != nullptr; }
    void SetSettingsStore(std::unique_ptr<platform::SettingsStore> store);
    Random& random() { return random_; }
    // The platform interfaces main() wired in (BLE central, Bluetooth adapter, ...).
    PlatformServices& platform() { return platform_; }

    // State that the app's classes keep class-wide (a "created" flag, a class-wide event):
    // one T per engine, made on first use, so every run, and every test, starts clean.
    template <typename T>
    T& ClassWide() {
        auto& slot = classWide_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // Class-wide singleton registrations, kept per engine so each run starts clean.
    Component* RegisteredSingleton(std::type_index type) const;
    void RegisterSingleton(std::type_index type, Component& instance);

  private:
    friend class GameObject;
    friend class Component;

    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;  // null for a plain load
        bool readied = false;                       // a background load has had its frame
    };

    Scene& NewScene(std::string name);
    Scene& SceneForNewRoots();
    void BuildScene(const PendingLoad& load);
    void ApplySceneLoads();
    void DestroyScene(Scene& scene);
    void RemoveScene(Scene& scene);

    // Lifecycle.
    void Register(Component& component);
    void UpdateActiveState(GameObject& object);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void RequestDestroy(GameObject& object);
    void FinishDestroy(GameObject& object);
    void FinishPendingDestroys();
    void CallHook(Component& component, const char* hook, const std::function<void()>& call);
    void Broadcast(const char* hook, const std::function<void(Component&)>& call);
    void RunStarts();
    void RunUpdates(float deltaTime);
    void RunLateUpdates();
    void CompactComponents();

    Time time_;
    Screen screen_;
    Input input_;
    EventSystem eventSystem_{*this};
    RoutineScheduler scheduler_{time_};
    MainThreadQueue mainThread_;
    Resources resources_;
    Random random_;
    std::unique_ptr<platform::SettingsStore> settings_;
    PlatformServices platform_;

    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    Scene* survivors_ = nullptr;
    int nextSceneOrder_ = 0;
    std::vector<PendingLoad> pendingLoads_;
    std::vector<std::string> pendingUnloads_;

    std::vector<Component*> components_;  // every live component, in creation order
    bool componentsDirty_ = false;
    std::vector<Weak<GameObject>> pendingDestroys_;
    std::vector<Weak<Component>> pendingComponentDestroys_;

    std::map<std::type_index, Weak<Component>> singletons_;
    std::map<std::type_index, std::shared_ptr<void>> classWide_;
    bool quitting_ = false;
    Engine* previous_ = nullptr;
};

template <typename T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (found || o.IsBeingDestroyed() || (!includeInactive && !o.activeInHierarchy())) return;
        found = o.GetComponent<T>();
    });
    return found;
}

template <typename T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    ForEachObject([&](GameObject& o) {
        if (o.IsBeingDestroyed() || (!includeInactive && !o.activeInHierarchy())) return;
        for (T* t : o.GetComponents<T>())
            found.push_back(t);
    });
    return found;
}

}  // namespace engine
