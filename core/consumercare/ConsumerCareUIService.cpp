#include "core/consumercare/ConsumerCareUIService.h"

#include "core/consumercare/UIConsumerCare.h"
#include "engine/GameObject.h"

namespace Corvax::Core::ConsumerCare {

ConsumerCareUIService::ConsumerCareUIService() {
    SetUIResourceName(DEFAULT_RESOURCE_NAME);
}

UIConsumerCare* ConsumerCareUIService::view() const {
    return static_cast<UIConsumerCare*>(_uiConsumerCare.get());
}

void ConsumerCareUIService::ShowUI() {
    if (!view()) Init(_uiResourcesName);
    if (UIConsumerCare* shown = view()) shown->Show();
}

void ConsumerCareUIService::HideUI() {
    if (UIConsumerCare* shown = view()) shown->Hide();
}

void ConsumerCareUIService::CreateUI() {
    BaseUIService::CreateUI();
    _uiConsumerCare.reset();
    engine::GameObject* made = canvas();
    if (!made) return;
    if (auto* found = made->GetComponentInChildren<UIConsumerCare>(true)) {
        _uiConsumerCare = found->weak();
        found->Hide();
    }
}

void ConsumerCareUIService::Dismiss() {
    BaseUIService::Dismiss();
    _uiConsumerCare.reset();
}

void ConsumerCareUIService::SetContentsText(const std::string& contentsString) {
    if (UIConsumerCare* shown = view()) shown->SetContentsText(contentsString);
}

}  // namespace Corvax::Core::ConsumerCare
