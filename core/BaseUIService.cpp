/*
 * Creates and destroys a service's canvas through builders registered by name. Registration has to
 * come before Init, which settles the name and calls CreateUI to look it up in the current engine.
 * The service holds the canvas weakly, and done callbacks are kept apart from it, so they survive
 * Dismiss.
 */
#include "core/BaseUIService.h"

#include <map>
#include <utility>

#include "engine/Log.h"

namespace Corvax::Core {

namespace {

struct CanvasResources {
    std::map<std::string, BaseUIService::CanvasBuilder, std::less<>> builders;
};

}  // namespace

void BaseUIService::RegisterCanvasResource(engine::Engine& engine, std::string name,
                                           CanvasBuilder builder) {
    // Registering a name again replaces its earlier builder.
    engine.ClassWide<CanvasResources>().builders[std::move(name)] = std::move(builder);
}

void BaseUIService::Init(std::string uiResourceName) {
    if (uiResourceName.empty()) uiResourceName = GetDefaultResourceName();
    _uiResourcesName = std::move(uiResourceName);
    CreateUI();
}

void BaseUIService::CreateUI() {
    // The old canvas goes before the lookup, so a failed lookup does not leave it on screen.
    if (_canvas) Dismiss();
    engine::Engine* current = engine::Engine::Current();
    const CanvasBuilder* builder = nullptr;
    if (current) {
        const auto& builders = current->ClassWide<CanvasResources>().builders;
        if (const auto found = builders.find(_uiResourcesName); found != builders.end())
            builder = &found->second;
    }
    // Covers three cases: no current engine, an unknown name and a registered but empty function.
    if (!builder || !*builder) {
        engine::Debug::LogError("Missing UI Resource");
        return;
    }
    engine::GameObject& made = (*builder)(*current);
    made.SetActive(true);
    current->DontDestroyOnLoad(made);
    _canvas = made.weak();
}

void BaseUIService::Dismiss() {
    // Uses the object's own engine, so dismissing does not depend on which one is current.
    if (engine::GameObject* object = _canvas.get()) object->engine().Destroy(*object);
    _canvas.reset();
}

void BaseUIService::SetOnDoneCallback(std::function<void()> callback) {
    _onDoneCallback.push_back(std::move(callback));
}

void BaseUIService::OnDoneClick() {
    // A copy: a callback may add another.
    const std::vector<std::function<void()>> callbacks = _onDoneCallback;
    for (const auto& callback : callbacks)
        if (callback) callback();
}

}  // namespace Corvax::Core
