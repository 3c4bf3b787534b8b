#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/AnalyticsClient.h"

namespace kelvan {

// Passes every call to the real analytics client and reports each tagged event, for the
// scenario trace.
class TracingAnalyticsClient : public platform::AnalyticsClient {
  public:
    using EventSeen =
        std::function<void(std::string_view name, const platform::AnalyticsAttributes&)>;
    TracingAnalyticsClient(std::unique_ptr<platform::AnalyticsClient> inner, EventSeen tagged)
        : inner_(std::move(inner)), tagged_(std::move(tagged)) {}

    void Integrate(const platform::AnalyticsConfig& config) override { inner_->Integrate(config); }
    void AutoIntegrate(const platform::AnalyticsConfig& config) override {
        inner_->AutoIntegrate(config);
    }
    void OpenSession() override { inner_->OpenSession(); }
    void CloseSession() override { inner_->CloseSession(); }
    void PauseSession() override { inner_->PauseSession(); }
    void ResumeSession() override { inner_->ResumeSession(); }
    void TagEvent(std::string_view name, const platform::AnalyticsAttributes& attributes,
                  std::int64_t customerValueIncrease) override {
        if (tagged_) tagged_(name, attributes);
        inner_->TagEvent(name, attributes, customerValueIncrease);
    }
    void TriggerInAppMessage(std::string_view name,
                             const platform::AnalyticsAttributes& attributes) override {
        inner_->TriggerInAppMessage(name, attributes);
    }
    void SetProfileAttribute(std::string_view name, const platform::AnalyticsProfileValue& value,
                             platform::AnalyticsProfileScope scope) override {
        inner_->SetProfileAttribute(name, value, scope);
    }
    void IncrementProfileAttribute(std::string_view name, std::int64_t by,
                                   platform::AnalyticsProfileScope scope) override {
        inner_->IncrementProfileAttribute(name, by, scope);
    }
    void Upload() override { inner_->Upload(); }
    std::string LibraryVersion() const override { return inner_->LibraryVersion(); }
    std::string AppKey() const override { return inner_->AppKey(); }
    bool IsLoggingEnabled() const override { return inner_->IsLoggingEnabled(); }
    void SetLoggingEnabled(bool enabled) override { inner_->SetLoggingEnabled(enabled); }

    platform::AnalyticsClient& inner() { return *inner_; }
    // Stops reporting, before whoever listens goes away.
    void StopReporting() { tagged_ = nullptr; }

  private:
    std::unique_ptr<platform::AnalyticsClient> inner_;
    EventSeen tagged_;
};

}  // namespace kelvan
