#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/PointerHandlers.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace kelvan {

// Handles presses on the links of the privacy-policy text: "back_to_top" scrolls the text to
// its top, a link of the privacy document opens its section online behind the parental gate.
class SettingsPrivacyPolicyLinkHandler : public engine::Component,
                                         public engine::PointerClickHandler {
  public:
    void OnPointerClick(const engine::PointerEventData& event) override;
    // What a press on the link with that id does (after the click sound).
    void FollowLink(const std::string& linkId);

  protected:
    void Awake() override;

  private:
    engine::Weak<engine::Text> label_;
    engine::Weak<engine::GameObject> panel_;
};

}  // namespace kelvan
