#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "platform/AnalyticsClient.h"

namespace backends {

// One call the app made on the analytics client, with what it passed.
struct AnalyticsCall {
    enum class Kind {
        Integrate,
        AutoIntegrate,
        OpenSession,
        CloseSession,
        PauseSession,
        ResumeSession,
        TagEvent,
        TriggerInAppMessage,
        SetProfileAttribute,
        IncrementProfileAttribute,
        Upload,
        SetLoggingEnabled,
    };

    Kind kind = Kind::Upload;
    // The event's, message's or profile attribute's name.
    std::string name{};
    platform::AnalyticsAttributes attributes{};
    // The customer-value increase of an event, or the step of an increment.
    std::int64_t number = 0;
    platform::AnalyticsProfileValue value{};
    platform::AnalyticsProfileScope scope = platform::AnalyticsProfileScope::Application;
    platform::AnalyticsConfig config{};
    bool loggingEnabled = false;
};

const char* AnalyticsCallKindName(AnalyticsCall::Kind kind);

// An analytics client that sends nothing and keeps every call, for tests and headless runs.
class RecordingAnalyticsClient : public platform::AnalyticsClient {
  public:
    void Integrate(const platform::AnalyticsConfig& config) override;
    void AutoIntegrate(const platform::AnalyticsConfig& config) override;
    void OpenSession() override;
    void CloseSession() override;
    void PauseSession() override;
    void ResumeSession() override;
    void TagEvent(std::string_view name, const platform::AnalyticsAttributes& attributes,
                  std::int64_t customerValueIncrease) override;
    void TriggerInAppMessage(std::string_view name,
                             const platform::AnalyticsAttributes& attributes) override;
    void SetProfileAttribute(std::string_view name, const platform::AnalyticsProfileValue& value,
                             platform::AnalyticsProfileScope scope) override;
    void IncrementProfileAttribute(std::string_view name, std::int64_t by,
                                   platform::AnalyticsProfileScope scope) override;
    void Upload() override;

    std::string LibraryVersion() const override { return "Recording client 1.0"; }
    std::string AppKey() const override { return config_.appKey; }
    bool IsLoggingEnabled() const override { return loggingEnabled_; }
    void SetLoggingEnabled(bool enabled) override;

    const std::vector<AnalyticsCall>& Calls() const { return calls_; }
    // The tagged events only, in order.
    std::vector<AnalyticsCall> TaggedEvents() const;
    std::vector<AnalyticsCall::Kind> Kinds() const;
    void Clear() { calls_.clear(); }

    // Raised after each call is kept; the scenario runner traces events from it.
    engine::Event<const AnalyticsCall&> called;

  private:
    void Keep(const AnalyticsCall& call);

    std::vector<AnalyticsCall> calls_;
    platform::AnalyticsConfig config_;
    bool loggingEnabled_ = false;
};

}  // namespace backends
