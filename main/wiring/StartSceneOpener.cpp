#include "main/wiring/StartSceneOpener.h"

#include "app/Loader.h"
#include "engine/Component.h"
#include "engine/Engine.h"

namespace kelvan {

namespace {

class OpenSceneNextFrame : public engine::Component {
  public:
    explicit OpenSceneNextFrame(std::string scene) : scene_(std::move(scene)) {}

  protected:
    void Start() override { StartRoutine("Open", Open()); }

  private:
    engine::Routine Open() {
        co_await engine::NextFrame{};
        engine().LoadScene(scene_);
    }

    std::string scene_;
};

}  // namespace

void RegisterStartSceneOpener(engine::Engine& engine, std::string scene) {
    engine.RegisterScene(kStartSceneOpener, [scene = std::move(scene)](engine::Engine& e) {
        e.CreateObject("Loader").AddComponent<Loader>();
        e.CreateObject("StartSceneOpener").AddComponent<OpenSceneNextFrame>(scene);
    });
}

}  // namespace kelvan
