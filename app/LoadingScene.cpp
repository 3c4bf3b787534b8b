#include "app/LoadingScene.h"

#include "app/Loader.h"
#include "app/LoadingSceneController.h"
#include "app/SceneKit.h"
#include "engine/Engine.h"

namespace kelvan {

void BuildLoadingScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    auto& canvas = SceneKit::Canvas(engine, "LoadingCanvas");
    SceneKit::Panel(canvas, "Background", "Sprites/Loading/LoadingBackground");
    SceneKit::Label(canvas, "LoadingText", "LOADING_TEXT", {0, -380}, {1200, 120}, 56);

    engine.CreateObject("LoadingSceneController").AddComponent<LoadingSceneController>();
}

}  // namespace kelvan
