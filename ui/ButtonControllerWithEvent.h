#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Weak.h"

namespace engine {
class Button;
class Engine;
class Text;
}  // namespace engine

namespace kelvan {

// Announces presses of the button on its object to whoever listens class-wide, by the object's
// name, and shows the button's label bold for a moment. It wires itself to that button.
class ButtonControllerWithEvent : public engine::Component {
  public:
    // Raised with the pressed object's name; one per engine.
    static engine::Event<const std::string&>& OnButtonClickedEvent(engine::Engine& engine);

    // Seconds the label stays bold after a press.
    static constexpr float kBoldSeconds = 0.25f;

    void OnButtonClicked();

  protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine UnboldLater();
    void Unbold();

    engine::Weak<engine::Button> button_;
    engine::SubscriptionId clickSubscription_ = 0;
    // The label made bold, with what it showed before, while it is bold.
    engine::Weak<engine::Text> boldLabel_;
    std::string plainText_;
    std::string boldText_;
    bool plainRichText_ = true;
};

}  // namespace kelvan
