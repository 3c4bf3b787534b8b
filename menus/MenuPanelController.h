#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace kelvan {

// Shows one main-menu panel on or off: off while no toy is connected, and, for a panel so
// configured, while the connected toy sits in its dock.
class MenuPanelController : public engine::Component {
  public:
    static constexpr engine::Color ON_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color TEXT_OFF_COLOR{102.0f / 255, 102.0f / 255, 102.0f / 255, 1.0f};

    // The panel's pictures and label.
    void SetImages(engine::Image* mainImage, engine::Image* bgImage, engine::Image* labelImage,
                   engine::Text* labelText);
    engine::Image* mainImage() const { return mainImage_.get(); }
    engine::Image* bgImage() const { return bgImage_.get(); }
    engine::Image* labelImage() const { return labelImage_.get(); }
    engine::Text* labelText() const { return labelText_.get(); }

    std::string onImage;
    std::string offImage;
    std::string bgOnImage;
    std::string bgOffImage;
    bool disablePanelIfDocked = false;
    // Badges on an off panel saying why, before it is tapped: no toy connected, or the toy
    // charging in its dock.
    engine::Weak<engine::GameObject> notConnectedBadge;
    engine::Weak<engine::GameObject> dockedBadge;

    bool lastBLEConnectedState = false;
    bool lastBLEDockedState = false;

    void UpdatePanel();
    void EnablePanel();
    void DisablePanel();

  protected:
    void Start() override;
    void Update(float deltaTime) override;

  private:
    void Show(const std::string& sprite, const std::string& bgSprite, engine::Color tint);

    engine::Weak<engine::Image> mainImage_;
    engine::Weak<engine::Image> bgImage_;
    engine::Weak<engine::Image> labelImage_;
    engine::Weak<engine::Text> labelText_;
};

}  // namespace kelvan
