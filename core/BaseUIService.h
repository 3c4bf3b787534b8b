#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Weak.h"

namespace Corvax::Core {

// Base of the services that show a canvas made from a UI resource of the current engine.
class BaseUIService {
  public:
    // Makes a canvas's object tree in the engine and returns its root.
    using CanvasBuilder = std::function<engine::GameObject&(engine::Engine&)>;

    // The canvases UI services can load, by resource name, kept per engine.
    static void RegisterCanvasResource(engine::Engine& engine, std::string name,
                                       CanvasBuilder builder);

    virtual ~BaseUIService() = default;

    // The canvas resource used when Init is given no name; none in the base.
    virtual std::string GetDefaultResourceName() { return {}; }
    // Destroys the canvas, if any, and forgets it.
    virtual void Dismiss();

  protected:
    // Replaces any canvas by a new one made from _uiResourcesName, active and kept across
    // scene loads; a missing resource logs an error and leaves no canvas.
    virtual void CreateUI();

  public:
    // Runs every done callback, in the order they were added.
    virtual void OnDoneClick();
    // Adds a callback; each call adds one more.
    virtual void SetOnDoneCallback(std::function<void()> callback);
    // Takes the resource name (the default one when empty) and makes the canvas.
    virtual void Init(std::string uiResourceName);

    engine::GameObject* canvas() const { return _canvas.get(); }
    const std::string& uiResourceName() const { return _uiResourcesName; }

  protected:
    void SetUIResourceName(std::string name) { _uiResourcesName = std::move(name); }

    engine::Weak<engine::GameObject> _canvas;
    std::string _uiResourcesName;
    std::vector<std::function<void()>> _onDoneCallback;
};

}  // namespace Corvax::Core
