#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Corvax::Core::ConsumerCare {

// The consumer-care screen's view: the contact text and Back.
class UIConsumerCare : public engine::Component {
  public:
    engine::Button* buttonBack = nullptr;
    engine::Text* textContent = nullptr;

    virtual void Show();
    virtual void Hide();
    void SetContentsText(const std::string& text);

  protected:
    void Start() override;
};

}  // namespace Corvax::Core::ConsumerCare
