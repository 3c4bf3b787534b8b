#include "core/analytics/MockAnalyticsService.h"

#include "engine/Log.h"
#include "engine/ValueText.h"

namespace Corvax::Core::Analytics {

void MockAnalyticsService::LogIfEnabled(const std::string& line) const {
    if (_loggingEnabled) engine::Debug::Log(line);
}

void MockAnalyticsService::SendEvent(const std::string& eventName) {
    LogIfEnabled("Analytics: event [" + eventName + "]");
}

void MockAnalyticsService::SendEvent(const std::string& eventName, const Attributes&) {
    LogIfEnabled("Analytics: event [" + eventName + "]");
}

void MockAnalyticsService::TriggerInAppMessage(const std::string& eventName) {
    LogIfEnabled("Analytics: in app message [" + eventName + "]");
}

void MockAnalyticsService::TriggerInAppMessage(const std::string& eventName, const Attributes&) {
    LogIfEnabled("Analytics: in app message [" + eventName + "]");
}

void MockAnalyticsService::SetProfileAttribute(const std::string& attributeName,
                                               std::int64_t value) {
    LogIfEnabled("Analytics: SetProfileAttribute [" + attributeName + " - " +
                 std::to_string(value) + "]");
}

void MockAnalyticsService::SetProfileAttribute(const std::string& attributeName,
                                               const std::string& value) {
    LogIfEnabled("Analytics: SetProfileAttribute [" + attributeName + " - " + value + "]");
}

// The list forms name the value's type rather than list its contents.
void MockAnalyticsService::SetProfileAttribute(const std::string& attributeName,
                                               const std::vector<std::int64_t>&) {
    LogIfEnabled("Analytics: SetProfileAttribute [" + attributeName +
                 " - std::vector<std::int64_t>]");
}

void MockAnalyticsService::SetProfileAttribute(const std::string& attributeName,
                                               const std::vector<std::string>&) {
    LogIfEnabled("Analytics: SetProfileAttribute [" + attributeName +
                 " - std::vector<std::string>]");
}

void MockAnalyticsService::IncrementProfileAttribute(const std::string& attributeName,
                                                     std::int64_t value) {
    LogIfEnabled("Analytics: IncrementProfileAttribute [" + attributeName + " - " +
                 std::to_string(value) + "]");
}

void MockAnalyticsService::SetLoggingEnabled(bool enabled) {
    engine::Debug::Log(std::string("Set logging ") + engine::BoolText(enabled));
    _loggingEnabled = enabled;
}

}  // namespace Corvax::Core::Analytics
