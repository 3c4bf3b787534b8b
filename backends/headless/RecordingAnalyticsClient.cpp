#include "backends/headless/RecordingAnalyticsClient.h"

namespace backends {

const char* AnalyticsCallKindName(AnalyticsCall::Kind kind) {
    using Kind = AnalyticsCall::Kind;
    switch (kind) {
        case Kind::Integrate:
            return "Integrate";
        case Kind::AutoIntegrate:
            return "AutoIntegrate";
        case Kind::OpenSession:
            return "OpenSession";
        case Kind::CloseSession:
            return "CloseSession";
        case Kind::PauseSession:
            return "PauseSession";
        case Kind::ResumeSession:
            return "ResumeSession";
        case Kind::TagEvent:
            return "TagEvent";
        case Kind::TriggerInAppMessage:
            return "TriggerInAppMessage";
        case Kind::SetProfileAttribute:
            return "SetProfileAttribute";
        case Kind::IncrementProfileAttribute:
            return "IncrementProfileAttribute";
        case Kind::Upload:
            return "Upload";
        case Kind::SetLoggingEnabled:
            return "SetLoggingEnabled";
    }
    return "Unknown";
}

void RecordingAnalyticsClient::Integrate(const platform::AnalyticsConfig& config) {
    config_ = config;
    AnalyticsCall call{AnalyticsCall::Kind::Integrate};
    call.config = config;
    Keep(call);
}

void RecordingAnalyticsClient::AutoIntegrate(const platform::AnalyticsConfig& config) {
    config_ = config;
    AnalyticsCall call{AnalyticsCall::Kind::AutoIntegrate};
    call.config = config;
    Keep(call);
}

void RecordingAnalyticsClient::OpenSession() {
    Keep(AnalyticsCall{AnalyticsCall::Kind::OpenSession});
}

void RecordingAnalyticsClient::CloseSession() {
    Keep(AnalyticsCall{AnalyticsCall::Kind::CloseSession});
}

void RecordingAnalyticsClient::PauseSession() {
    Keep(AnalyticsCall{AnalyticsCall::Kind::PauseSession});
}

void RecordingAnalyticsClient::ResumeSession() {
    Keep(AnalyticsCall{AnalyticsCall::Kind::ResumeSession});
}

void RecordingAnalyticsClient::TagEvent(std::string_view name,
                                        const platform::AnalyticsAttributes& attributes,
                                        std::int64_t customerValueIncrease) {
    AnalyticsCall call{AnalyticsCall::Kind::TagEvent, std::string(name), attributes};
    call.number = customerValueIncrease;
    Keep(call);
}

void RecordingAnalyticsClient::TriggerInAppMessage(
    std::string_view name, const platform::AnalyticsAttributes& attributes) {
    Keep(AnalyticsCall{AnalyticsCall::Kind::TriggerInAppMessage, std::string(name), attributes});
}

void RecordingAnalyticsClient::SetProfileAttribute(std::string_view name,
                                                   const platform::AnalyticsProfileValue& value,
                                                   platform::AnalyticsProfileScope scope) {
    AnalyticsCall call{AnalyticsCall::Kind::SetProfileAttribute, std::string(name)};
    call.value = value;
    call.scope = scope;
    Keep(call);
}

void RecordingAnalyticsClient::IncrementProfileAttribute(std::string_view name, std::int64_t by,
                                                         platform::AnalyticsProfileScope scope) {
    AnalyticsCall call{AnalyticsCall::Kind::IncrementProfileAttribute, std::string(name)};
    call.number = by;
    call.scope = scope;
    Keep(call);
}

void RecordingAnalyticsClient::Upload() {
    Keep(AnalyticsCall{AnalyticsCall::Kind::Upload});
}

void RecordingAnalyticsClient::SetLoggingEnabled(bool enabled) {
    loggingEnabled_ = enabled;
    AnalyticsCall call{AnalyticsCall::Kind::SetLoggingEnabled};
    call.loggingEnabled = enabled;
    Keep(call);
}

std::vector<AnalyticsCall> RecordingAnalyticsClient::TaggedEvents() const {
    std::vector<AnalyticsCall> events;
    for (const AnalyticsCall& call : calls_)
        if (call.kind == AnalyticsCall::Kind::TagEvent) events.push_back(call);
    return events;
}

std::vector<AnalyticsCall::Kind> RecordingAnalyticsClient::Kinds() const {
    std::vector<AnalyticsCall::Kind> kinds;
    kinds.reserve(calls_.size());
    for (const AnalyticsCall& call : calls_)
        kinds.push_back(call.kind);
    return kinds;
}

void RecordingAnalyticsClient::Keep(const AnalyticsCall& call) {
    calls_.push_back(call);
    // A copy: a listener may call the client again, which moves the kept calls.
    called.Raise(call);
}

}  // namespace backends
