#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseService.h"
#include "core/analytics/IAnalyticsService.h"

namespace Corvax::Core::Analytics {

// An analytics service that sends nothing and, while its logging is on, logs each call.
class MockAnalyticsService : public BaseService, public IAnalyticsService {
  public:
    static constexpr std::string_view ServiceId = "analytics";

    void AutoIntegrate() override {}
    void Integrate() override {}
    void OpenSession() override {}
    void CloseSession() override {}
    void PauseSession() override {}
    void ResumeSession() override {}
    void SendEvent(const std::string& eventName) override;
    void SendEvent(const std::string& eventName, const Attributes& attributes) override;
    void TriggerInAppMessage(const std::string& eventName);
    void TriggerInAppMessage(const std::string& eventName, const Attributes& attributes);
    void SetProfileAttribute(const std::string& attributeName, std::int64_t value) override;
    void SetProfileAttribute(const std::string& attributeName, const std::string& value) override;
    void SetProfileAttribute(const std::string& attributeName,
                             const std::vector<std::int64_t>& values);
    void SetProfileAttribute(const std::string& attributeName,
                             const std::vector<std::string>& values);
    void IncrementProfileAttribute(const std::string& attributeName, std::int64_t value) override;
    std::string GetVersion() override { return "Mock Service 1.0"; }
    std::string GetAppKey() override { return "Not Set in Mock Service"; }
    bool IsLoggingEnabled() override { return _loggingEnabled; }
    void SetLoggingEnabled(bool enabled) override;

  private:
    void LogIfEnabled(const std::string& line) const;

    bool _loggingEnabled = false;
};

}  // namespace Corvax::Core::Analytics
