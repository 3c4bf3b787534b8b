#pragma once

#include "engine/Component.h"

namespace kelvan {

// The first scene's flow: the tutorial video on a first launch, else the "I am" voice line and
// the splash scene.
class StartingSceneController : public engine::Component {
  protected:
    void Start() override;

  private:
    engine::Routine Run();
};

}  // namespace kelvan
