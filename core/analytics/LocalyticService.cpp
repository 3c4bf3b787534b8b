#include "core/analytics/LocalyticService.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace Corvax::Core::Analytics {

namespace {

constexpr auto kApplicationScope = platform::AnalyticsProfileScope::Application;

}  // namespace

platform::AnalyticsClient* LocalyticService::Client() {
    engine::Engine* current = engine::Engine::Current();
    platform::AnalyticsClient* client =
        current ? current->platform().Get<platform::AnalyticsClient>() : nullptr;
    if (!client && !reportedMissingClient_) {
        reportedMissingClient_ = true;
        engine::Debug::LogWarning(
            "Analytics: no analytics client was provided to the platform, so nothing is "
            "recorded; main provides one (platform::AnalyticsClient).");
    }
    return client;
}

platform::AnalyticsConfig LocalyticService::ConfigFromSettings() const {
    engine::Engine* current = engine::Engine::Current();
    if (!current) return {DEFAULT_APP_KEY, {}};
    const platform::SettingsStore& settings = current->settings();
    return {settings.GetString(APP_KEY_SETTING, DEFAULT_APP_KEY),
            settings.GetString(ENDPOINT_SETTING)};
}

void LocalyticService::AutoIntegrate() {
    if (auto* client = Client()) {
        client->AutoIntegrate(ConfigFromSettings());
        client->SetLoggingEnabled(true);
    }
}

void LocalyticService::Integrate() {
    if (auto* client = Client()) {
        client->Integrate(ConfigFromSettings());
        client->SetLoggingEnabled(true);
    }
}

void LocalyticService::OpenSession() {
    if (auto* client = Client()) client->OpenSession();
}

void LocalyticService::CloseSession() {
    if (auto* client = Client()) client->CloseSession();
}

void LocalyticService::PauseSession() {
    if (auto* client = Client()) client->PauseSession();
}

void LocalyticService::ResumeSession() {
    if (auto* client = Client()) client->ResumeSession();
}

void LocalyticService::SendEvent(const std::string& eventName) {
    SendEvent(eventName, {});
}

void LocalyticService::SendEvent(const std::string& eventName, const Attributes& attributes) {
    if (auto* client = Client()) {
        client->TagEvent(eventName, attributes, 0);
        client->Upload();
    }
}

void LocalyticService::TriggerInAppMessage(const std::string& eventName) {
    TriggerInAppMessage(eventName, {});
}

void LocalyticService::TriggerInAppMessage(const std::string& eventName,
                                           const Attributes& attributes) {
    if (auto* client = Client()) client->TriggerInAppMessage(eventName, attributes);
}

void LocalyticService::SetProfile(const std::string& attributeName,
                                  const platform::AnalyticsProfileValue& value) {
    if (auto* client = Client()) {
        client->SetProfileAttribute(attributeName, value, kApplicationScope);
        client->Upload();
    }
}

void LocalyticService::SetProfileAttribute(const std::string& attributeName, std::int64_t value) {
    SetProfile(attributeName, value);
}

void LocalyticService::SetProfileAttribute(const std::string& attributeName,
                                           const std::string& value) {
    SetProfile(attributeName, value);
}

void LocalyticService::SetProfileAttribute(const std::string& attributeName,
                                           const std::vector<std::int64_t>& values) {
    SetProfile(attributeName, values);
}

void LocalyticService::SetProfileAttribute(const std::string& attributeName,
                                           const std::vector<std::string>& values) {
    SetProfile(attributeName, values);
}

void LocalyticService::IncrementProfileAttribute(const std::string& attributeName,
                                                 std::int64_t value) {
    if (auto* client = Client()) {
        client->IncrementProfileAttribute(attributeName, value, kApplicationScope);
        client->Upload();
    }
}

std::string LocalyticService::GetVersion() {
    auto* client = Client();
    return client ? client->LibraryVersion() : std::string();
}

std::string LocalyticService::GetAppKey() {
    auto* client = Client();
    return client ? client->AppKey() : std::string();
}

bool LocalyticService::IsLoggingEnabled() {
    auto* client = Client();
    return client && client->IsLoggingEnabled();
}

void LocalyticService::SetLoggingEnabled(bool enabled) {
    if (auto* client = Client()) client->SetLoggingEnabled(enabled);
}

}  // namespace Corvax::Core::Analytics
