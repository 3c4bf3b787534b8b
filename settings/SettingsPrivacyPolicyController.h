#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace kelvan {

// Runs a legal window (the privacy policy or the user agreement): starts it at the top each
// time it shows, opens one collapsible user-agreement section at a time while keeping the
// reading position, and shows the parental gate behind the privacy policy's more button.
class SettingsPrivacyPolicyController : public engine::Component {
  public:
    static constexpr int NUM_USER_AGREEMENT_SECTIONS = 13;
    static constexpr float INERTIA_DELAY_SEC = 0.5f;

    engine::Weak<engine::GameObject> parentalGate, darkOverlay, settingsPrivacyPolicyWindow;
    engine::Weak<engine::GameObject> panel;                         // the scrolled content
    engine::Weak<engine::GameObject> privacyPolicyText_GridLayout;  // the scroll area
    std::array<engine::Weak<engine::GameObject>, NUM_USER_AGREEMENT_SECTIONS> userAgreementText,
        userAgreementTextSpacer, userAgreementMoreButton;

    float heightOfDisplayedSection = 0.0f;
    float previousFrameHeight = 0.0f;
    bool isTextLocalized = true;
    int sectionDisplayed = 0;
    bool doNeedToUpdatePosition = false;
    float yPosWhenMoreClicked = 0.0f;

    void OnMoreButtonClicked();
    void OnUserAgreementMoreButtonClicked(int section);

  protected:
    void OnEnable() override;
    void Update(float deltaTime) override;

  private:
    engine::ScrollRect* Scroll() const;
    engine::Routine TurnInertiaOnLater();
};

}  // namespace kelvan
