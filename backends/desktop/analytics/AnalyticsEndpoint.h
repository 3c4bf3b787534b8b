#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace backends {

// Where uploads go, checked: HTTPS anywhere, plain HTTP only to this machine.
struct AnalyticsEndpoint {
    std::string url;
    // Scheme, host and port only: safe for log lines.
    std::string redacted;
    bool loopback = false;
};

// The endpoint of the text, or nothing with the reason in problem.
[[nodiscard]] std::optional<AnalyticsEndpoint> ParseAnalyticsEndpoint(std::string_view text,
                                                                      std::string& problem);

// What a log line may show of an endpoint that could not be parsed: its scheme at most.
std::string RedactUnusableEndpoint(std::string_view text);

// What a log line may show of an app key: its length and last four characters at most.
std::string RedactAppKey(std::string_view key);

// A key that can travel in an HTTP header: 1 to 256 visible ASCII characters.
bool IsUsableAppKey(std::string_view key);

}  // namespace backends
