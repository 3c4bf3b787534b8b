#include "app/StartingScene.h"

#include "app/GameStartup.h"
#include "app/Loader.h"
#include "app/SceneKit.h"
#include "app/StartingSceneController.h"
#include "engine/Engine.h"

namespace kelvan {

void BuildStartingScene(engine::Engine& engine) {
    // First, so the state keeper exists before anything else of the scene wakes.
    engine.CreateObject("Loader").AddComponent<Loader>();
    auto& canvas = SceneKit::Canvas(engine, "StartingCanvas");
    SceneKit::Panel(canvas, "Background", "Sprites/Starting/StartingBackground");
    SceneKit::Image(canvas, "Logo", "Sprites/Starting/KelvanLogo", {0, 60}, {900, 420});

    engine.CreateObject("GameStartup").AddComponent<GameStartup>();
    engine.CreateObject("StartingSceneController").AddComponent<StartingSceneController>();
}

}  // namespace kelvan
