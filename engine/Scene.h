#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace engine {

class Engine;
class EngineKey;
class GameObject;

// One loaded scene: a name and its root objects.
class Scene {
  public:
    Scene(const EngineKey&, std::string name, int order) : name_(std::move(name)), order_(order) {}

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t rootCount() const { return roots_.size(); }

  private:
    friend class Engine;
    friend class GameObject;

    std::string name_;
    int order_;  // load order; earlier scenes are drawn first
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Builds a scene's objects and components in code.
using SceneBuilder = std::function<void(Engine&)>;

enum class LoadSceneMode { Single, Additive };

// A scene load in the background. It reaches progress 0.9 and waits there until
// allowSceneActivation is set; the scene is then built and activated, isDone turns true,
// progress reaches 1 and completed is raised.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Event<> completed;

  private:
    friend class Engine;
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace engine
