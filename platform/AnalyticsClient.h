#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// An event's attributes, name to value, in the order they were added.
using AnalyticsAttributes = std::vector<std::pair<std::string, std::string>>;

// A profile attribute's value: a number, a text, or a list of either.
using AnalyticsProfileValue =
    std::variant<std::int64_t, std::string, std::vector<std::int64_t>, std::vector<std::string>>;

// Whom a profile attribute describes: the user in this app, or in every app of the maker.
enum class AnalyticsProfileScope { Application, Organization };

// Where the analytics service is and which app reports to it; an empty endpoint keeps every
// record on the device.
struct AnalyticsConfig {
    std::string appKey;
    std::string endpoint;
};

// The analytics service's client SDK: sessions, tagged events, profile attributes, upload.
class AnalyticsClient {
  public:
    virtual ~AnalyticsClient() = default;

    // Integration takes the configuration to use from now on; the automatic form also opens a
    // session, for apps that do not manage sessions themselves.
    virtual void Integrate(const AnalyticsConfig& config) = 0;
    virtual void AutoIntegrate(const AnalyticsConfig& config) = 0;

    virtual void OpenSession() = 0;
    // Also asks for an upload: the app may end soon after its session does.
    virtual void CloseSession() = 0;
    virtual void PauseSession() = 0;
    virtual void ResumeSession() = 0;

    // Records the event; it is sent with the next upload.
    virtual void TagEvent(std::string_view name, const AnalyticsAttributes& attributes,
                          std::int64_t customerValueIncrease) = 0;
    virtual void TriggerInAppMessage(std::string_view name,
                                     const AnalyticsAttributes& attributes) = 0;
    virtual void SetProfileAttribute(std::string_view name, const AnalyticsProfileValue& value,
                                     AnalyticsProfileScope scope) = 0;
    virtual void IncrementProfileAttribute(std::string_view name, std::int64_t by,
                                           AnalyticsProfileScope scope) = 0;
    // Asks for what is recorded to be sent; returns at once.
    virtual void Upload() = 0;

    virtual std::string LibraryVersion() const = 0;
    virtual std::string AppKey() const = 0;
    virtual bool IsLoggingEnabled() const = 0;
    virtual void SetLoggingEnabled(bool enabled) = 0;
};

}  // namespace platform
