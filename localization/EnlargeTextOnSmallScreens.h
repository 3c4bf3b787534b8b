#pragma once

#include <functional>

#include "engine/Component.h"
#include "localization/RichTextLabel.h"

namespace engine {
class Engine;
}

namespace kelvan {

// Enlarges a rich-text label once on phones with a small screen, where laid-out text is too
// small to read.
class EnlargeTextOnSmallScreens : public engine::Component {
  public:
    static constexpr float SMALL_SCREEN_SIZE = 6.0f;  // inches of screen diagonal
    static constexpr float TEXT_RESIZE_RATIO = 1.5f;

    bool hasBeenUpdated = false;

    // Where the screen diagonal in inches comes from (the app's state keeper measures it);
    // without one it is measured from the engine's screen.
    static void SetScreenSizeSource(engine::Engine& engine, std::function<float()> screenSize);

  protected:
    void Awake() override;
    void Update(float deltaTime) override;

  private:
    RichTextLabel* label_ = nullptr;
};

}  // namespace kelvan
