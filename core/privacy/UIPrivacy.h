#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Corvax::Core::Privacy {

// The privacy screen's view: title, short policy, the full-policy button and Back.
class UIPrivacy : public engine::Component {
  public:
    static constexpr const char* DEFUALT_USA_URL_LABEL = "Full Mobile Privacy Policy";
    // The maker's short policy in English; a canvas may give the current language's instead.
    static const char* const DEFAULT_USA_POLICY;

    engine::Button* buttonBack = nullptr;
    engine::Text* textTitle = nullptr;
    engine::Text* textShortPolicy = nullptr;
    engine::Button* buttonFullPolicy = nullptr;
    engine::Text* textFillPolicy = nullptr;
    // Says that no address is set, in place of the full-policy button.
    engine::GameObject* noAddressNote = nullptr;

    virtual void Show();
    virtual void Hide();
    void SetPolicyText(const std::string& policy, const std::string& urlButtonLabel,
                       const std::string& urlPolicy);
    // Without an address the button is hidden and the note says why.
    void SetHasAddress(bool hasAddress);

  protected:
    void Start() override;
};

}  // namespace Corvax::Core::Privacy
