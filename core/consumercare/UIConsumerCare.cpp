#include "core/consumercare/UIConsumerCare.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Corvax::Core::ConsumerCare {

void UIConsumerCare::Start() {
    if (buttonBack) (void)buttonBack->onClick.Subscribe([this] { Hide(); });
}

void UIConsumerCare::Show() {
    gameObject().SetActive(true);
}

void UIConsumerCare::Hide() {
    gameObject().SetActive(false);
}

void UIConsumerCare::SetContentsText(const std::string& text) {
    if (textContent) textContent->text = text;
}

}  // namespace Corvax::Core::ConsumerCare
