#pragma once

#include <cstdint>
#include <string>

#include "platform/AnalyticsClient.h"

namespace Corvax::Core::Analytics {

// An event's attributes, name to value, in the order they were added.
using Attributes = platform::AnalyticsAttributes;

// The analytics service of the registry: sessions, events and profile attributes.
class IAnalyticsService {
  public:
    virtual ~IAnalyticsService() = default;

    virtual void AutoIntegrate() = 0;
    virtual void Integrate() = 0;
    virtual void OpenSession() = 0;
    virtual void CloseSession() = 0;
    virtual void PauseSession() = 0;
    virtual void ResumeSession() = 0;
    virtual void SendEvent(const std::string& eventName) = 0;
    virtual void SendEvent(const std::string& eventName, const Attributes& attributes) = 0;
    virtual void SetProfileAttribute(const std::string& attributeName, std::int64_t value) = 0;
    virtual void SetProfileAttribute(const std::string& attributeName,
                                     const std::string& value) = 0;
    virtual void IncrementProfileAttribute(const std::string& attributeName,
                                           std::int64_t value) = 0;
    virtual std::string GetVersion() = 0;
    virtual std::string GetAppKey() = 0;
    virtual bool IsLoggingEnabled() = 0;
    virtual void SetLoggingEnabled(bool enabled) = 0;
};

}  // namespace Corvax::Core::Analytics
