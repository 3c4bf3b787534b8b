#include "backends/desktop/analytics/AnalyticsEndpoint.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace backends {

namespace {

constexpr std::size_t kMaxEndpointBytes = 2048;
constexpr std::size_t kMaxAppKeyBytes = 256;

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

std::optional<std::string> UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    std::string value(text);
    curl_free(text);
    return value;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Only names that cannot leave the machine: a host called "127.example.com" is not one.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    in_addr address{};
    return ::inet_pton(AF_INET, host.c_str(), &address) == 1 &&
           (ntohl(address.s_addr) >> 24) == 127;
}

bool IsVisibleAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}

}  // namespace

std::optional<AnalyticsEndpoint> ParseAnalyticsEndpoint(std::string_view text,
                                                        std::string& problem) {
    if (text.size() > kMaxEndpointBytes) {
        problem = "longer than " + std::to_string(kMaxEndpointBytes) + " characters";
        return std::nullopt;
    }
    if (!IsVisibleAscii(text)) {
        problem = "blanks, control or non-ASCII characters";
        return std::nullopt;
    }
    UrlHandle url(curl_url(), &curl_url_cleanup);
    const std::string whole(text);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, whole.c_str(), 0) != CURLUE_OK) {
        problem = "not an absolute URL";
        return std::nullopt;
    }
    const std::optional<std::string> scheme = UrlPart(url.get(), CURLUPART_SCHEME);
    const std::optional<std::string> host = UrlPart(url.get(), CURLUPART_HOST);
    if (!scheme || !host || host->empty()) {
        problem = "no host";
        return std::nullopt;
    }
    AnalyticsEndpoint endpoint;
    endpoint.url = whole;
    endpoint.loopback = IsLoopbackHost(Lower(*host));
    const std::string lowerScheme = Lower(*scheme);
    if (lowerScheme != "https" && !(lowerScheme == "http" && endpoint.loopback)) {
        problem = "only HTTPS is allowed, or HTTP to this machine";
        return std::nullopt;
    }
    endpoint.redacted = lowerScheme + "://" + Lower(*host);
    if (const std::optional<std::string> port = UrlPart(url.get(), CURLUPART_PORT))
        endpoint.redacted += ":" + *port;
    return endpoint;
}

std::string RedactUnusableEndpoint(std::string_view text) {
    const std::size_t schemeEnd = text.find("://");
    const std::string_view scheme = text.substr(0, std::min(schemeEnd, text.size()));
    const bool plainScheme =
        schemeEnd != std::string_view::npos && !scheme.empty() && scheme.size() <= 10 &&
        std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) { return std::isalpha(c); });
    if (!plainScheme) return "(unparsed address)";
    return std::string(scheme) + "://...";
}

std::string RedactAppKey(std::string_view key) {
    std::string text = "(" + std::to_string(key.size()) + " characters";
    // Long keys may show their tail, to tell deployments apart.
    if (key.size() >= 16 && IsVisibleAscii(key))
        text += ", ending in " + std::string(key.substr(key.size() - 4));
    return text + ")";
}

bool IsUsableAppKey(std::string_view key) {
    return !key.empty() && key.size() <= kMaxAppKeyBytes && IsVisibleAscii(key);
}

}  // namespace backends
