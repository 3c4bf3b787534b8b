#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {
class AsyncOperation;
}

namespace kelvan {

// The loading screen: loads the next scene in the background and lets it in once the screen
// has been up for at least MIN_SECONDS_TO_LOAD_SCENE.
class LoadingSceneController : public engine::Component {
  public:
    float elapsed() const { return elapsed_; }

  protected:
    void Start() override;
    void Update(float deltaTime) override;

  private:
    float elapsed_ = 0;
    std::shared_ptr<engine::AsyncOperation> loading_;
};

}  // namespace kelvan
