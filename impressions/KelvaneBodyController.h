#pragma once

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
}

namespace kelvan {

// Switches the drawn toy figure of the Impressions game between its four looks; exactly one
// of them shows after each call.
class KelvaneBodyController : public engine::Component {
  public:
    engine::Weak<engine::GameObject> wheelImage;
    engine::Weak<engine::GameObject> wrongImage;
    engine::Weak<engine::GameObject> correctImage;
    engine::Weak<engine::GameObject> questionMarkImage;

    void ShowWheelImage();
    void ShowCorrectImage();
    void ShowIncorrectImage();
    void ShowQuestionMarkImage();

  private:
    void ShowOnly(const engine::Weak<engine::GameObject>& shown);
};

}  // namespace kelvan
