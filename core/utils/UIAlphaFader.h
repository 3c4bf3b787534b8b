#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class Graphic;
}

namespace Corvax::Utils::UI {

// Fades every image and text label of an object and its children towards a target alpha.
class UIAlphaFader : public engine::Component {
  public:
    float fadeSpeed = 1.0f;  // alpha units per second of game time
    float fadeInAlpha = 1.0f;
    float fadeOutAlpha = 0.0f;
    bool startFadeOut = true;

    // Jumps to alpha at once and fades no further; a visible alpha also activates the object.
    void SetAlpha(float alpha);
    void FadeIn();
    void FadeOut();
    // Sets the alpha of every graphic it controls, keeping their colour.
    void UpdateAlpha(float alpha);
    void SetTarget(float alpha) { _targetAlpha = alpha; }

    float targetAlpha() const { return _targetAlpha; }
    float currentAlpha() const { return _currentAlpha; }

  protected:
    void OnEnable() override;
    void Update(float deltaTime) override;

  private:
    // Finds the graphics below the object the first time they are needed.
    void CollectGraphics();

    std::vector<engine::Weak<engine::Component>> _imageList;
    std::vector<engine::Weak<engine::Component>> _textList;
    float _targetAlpha = 1.0f;
    float _currentAlpha = 1.0f;
};

}  // namespace Corvax::Utils::UI
