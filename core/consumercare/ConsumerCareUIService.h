#pragma once

#include <string>
#include <string_view>

#include "core/BaseUIService.h"
#include "core/consumercare/IConsumerCareUIService.h"
#include "engine/Weak.h"

namespace Corvax::Core::ConsumerCare {

class UIConsumerCare;

// The consumer-care screen: owns the canvas "Canvas_ConsumerCare" with a contact text.
class ConsumerCareUIService : public BaseUIService, public IConsumerCareUIService {
  public:
    static constexpr std::string_view ServiceId = "consumer care ui";
    static constexpr const char* DEFAULT_RESOURCE_NAME = "Canvas_ConsumerCare";
    static constexpr const char* DEFAULT_MESSAGE =
        "<b>Contact us</b>\nDo you have a support request or suggestion? We want to hear from "
        "you. Posint issues in a review doesn't allow us to get back to you promptly. Please "
        "email our support team.";

    ConsumerCareUIService();

    void ShowUI() override;
    void HideUI() override;
    void Init(std::string uiResourceName) override {
        BaseUIService::Init(std::move(uiResourceName));
    }
    void Dismiss() override;
    void SetContentsText(const std::string& contentsString) override;

    std::string GetDefaultResourceName() override { return DEFAULT_RESOURCE_NAME; }
    UIConsumerCare* view() const;

  protected:
    void CreateUI() override;

  private:
    engine::Weak<engine::Component> _uiConsumerCare;
};

}  // namespace Corvax::Core::ConsumerCare
