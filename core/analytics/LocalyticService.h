#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseService.h"
#include "core/analytics/IAnalyticsService.h"
#include "platform/AnalyticsClient.h"

namespace Corvax::Core::Analytics {

// The analytics service that hands every call to the analytics client of the current
// engine's platform.
class LocalyticService : public BaseService, public IAnalyticsService {
  public:
    static constexpr std::string_view ServiceId = "analytics";
    // The settings the integration reads: where to send, and which app reports.
    static constexpr const char* ENDPOINT_SETTING = "analytics.endpoint";
    static constexpr const char* APP_KEY_SETTING = "analyticsAppKey";
    static constexpr const char* DEFAULT_APP_KEY = "No Key";

    void AutoIntegrate() override;
    void Integrate() override;
    void OpenSession() override;
    void CloseSession() override;
    void PauseSession() override;
    void ResumeSession() override;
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
    std::string GetVersion() override;
    std::string GetAppKey() override;
    bool IsLoggingEnabled() override;
    void SetLoggingEnabled(bool enabled) override;

  private:
    // The client, or nullptr with a warning logged the first time.
    platform::AnalyticsClient* Client();
    platform::AnalyticsConfig ConfigFromSettings() const;
    void SetProfile(const std::string& attributeName, const platform::AnalyticsProfileValue& value);

    bool reportedMissingClient_ = false;
};

}  // namespace Corvax::Core::Analytics
