#include <string>

#include "backends/desktop/analytics/AnalyticsEndpoint.h"
#include "fuzz/FuzzTargets.h"

namespace kelvan::fuzz {

// The analytics endpoint and app key settings: what passes is HTTPS, or HTTP to this machine,
// and what log lines may show of either never holds more than it should.
void AnalyticsEndpoint(Bytes data) {
    const std::string_view text = AsText(data);
    std::string problem;
    const auto endpoint = backends::ParseAnalyticsEndpoint(text, problem);
    if (endpoint) {
        KELVAN_FUZZ_CHECK(endpoint->url == text);
        const std::string& redacted = endpoint->redacted;
        KELVAN_FUZZ_CHECK(redacted.rfind("https://", 0) == 0 ||
                          (endpoint->loopback && redacted.rfind("http://", 0) == 0));
        // Scheme, host and port: no path, query, user or password.
        const std::string afterScheme = redacted.substr(redacted.find("://") + 3);
        KELVAN_FUZZ_CHECK(afterScheme.find_first_of("/?#@") == std::string::npos);
    } else {
        KELVAN_FUZZ_CHECK(!problem.empty());
        const std::string shown = backends::RedactUnusableEndpoint(text);
        // At most a scheme of ten letters: nothing after it.
        KELVAN_FUZZ_CHECK(shown == "(unparsed address)" ||
                          (shown.size() <= 16 && shown.ends_with("://...") &&
                           shown.find("://") == shown.size() - 6));
    }

    // Of a key: its length and at most its last four characters.
    const std::string key = backends::RedactAppKey(text);
    const std::string length = "(" + std::to_string(text.size()) + " characters";
    KELVAN_FUZZ_CHECK(
        key == length + ")" ||
        (text.size() >= 4 &&
         key == length + ", ending in " + std::string(text.substr(text.size() - 4)) + ")"));
    if (backends::IsUsableAppKey(text)) KELVAN_FUZZ_CHECK(!text.empty() && text.size() <= 256);
}

}  // namespace kelvan::fuzz
