#pragma once

#include <string>

namespace Corvax::Core::ConsumerCare {

// The consumer-care screen as other code sees it.
class IConsumerCareUIService {
  public:
    virtual ~IConsumerCareUIService() = default;
    virtual void ShowUI() = 0;
    virtual void HideUI() = 0;
    virtual void Init(std::string uiResourceName) = 0;
    virtual void Dismiss() = 0;
    virtual void SetContentsText(const std::string& contentsString) = 0;
};

}  // namespace Corvax::Core::ConsumerCare
