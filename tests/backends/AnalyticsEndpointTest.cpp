#include "backends/desktop/analytics/AnalyticsEndpoint.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using backends::ParseAnalyticsEndpoint;

struct EndpointCase {
    const char* name;
    std::string text;
    bool usable;
    const char* redacted;  // when usable
    bool loopback;
};

void PrintTo(const EndpointCase& c, std::ostream* os) {
    *os << c.name;
}

class AnalyticsEndpointTest : public ::testing::TestWithParam<EndpointCase> {};

TEST_P(AnalyticsEndpointTest, AllowsHttpsOrLocalHttpAndShowsOnlySchemeHostAndPort) {
    std::string problem;
    const std::optional<backends::AnalyticsEndpoint> endpoint =
        ParseAnalyticsEndpoint(GetParam().text, problem);
    ASSERT_EQ(endpoint.has_value(), GetParam().usable) << problem;
    if (!endpoint) {
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(problem.find(GetParam().text), std::string::npos);
        return;
    }
    EXPECT_EQ(endpoint->url, GetParam().text);
    EXPECT_EQ(endpoint->redacted, GetParam().redacted);
    EXPECT_EQ(endpoint->loopback, GetParam().loopback);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AnalyticsEndpointTest,
    ::testing::Values(
        EndpointCase{"Https", "https://analytics.example.com/v1/records", true,
                     "https://analytics.example.com", false},
        EndpointCase{"CredentialsPathAndQueryAreHidden",
                     "https://user:secret@analytics.example.com:8443/v1/records?token=abc#x", true,
                     "https://analytics.example.com:8443", false},
        EndpointCase{"UpperCaseScheme", "HTTPS://Analytics.Example.com/", true,
                     "https://analytics.example.com", false},
        EndpointCase{"LocalHttp", "http://127.0.0.1:8080/records", true, "http://127.0.0.1:8080",
                     true},
        EndpointCase{"LocalhostHttp", "http://localhost/records", true, "http://localhost", true},
        EndpointCase{"Ipv6LoopbackHttp", "http://[::1]:9000/", true, "http://[::1]:9000", true},
        EndpointCase{"RemoteHttp", "http://analytics.example.com/v1", false, "", false},
        EndpointCase{"HostThatOnlyLooksLocal", "http://127.0.0.1.example.com/v1", false, "", false},
        EndpointCase{"OtherScheme", "ftp://analytics.example.com/v1", false, "", false},
        EndpointCase{"NoScheme", "analytics.example.com/v1", false, "", false},
        EndpointCase{"Blank", "https://analytics.example.com/a b", false, "", false},
        EndpointCase{"ControlCharacter", "https://analytics.example.com/\r\nX: y", false, "",
                     false},
        EndpointCase{"TooLong", "https://analytics.example.com/" + std::string(3000, 'a'), false,
                     "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RedactionTest, AnUnusableEndpointShowsItsSchemeAtMost) {
    EXPECT_EQ(backends::RedactUnusableEndpoint("ftp://user:pw@host/path"), "ftp://...");
    EXPECT_EQ(backends::RedactUnusableEndpoint("host/path?key=1"), "(unparsed address)");
    EXPECT_EQ(backends::RedactUnusableEndpoint("a:b@c://x"), "(unparsed address)");
}

TEST(RedactionTest, AnAppKeyShowsItsLengthAndAtMostTheTailOfALongOne) {
    EXPECT_EQ(backends::RedactAppKey("short-key"), "(9 characters)");
    EXPECT_EQ(backends::RedactAppKey("0123456789abcdefWXYZ"), "(20 characters, ending in WXYZ)");
    EXPECT_EQ(backends::RedactAppKey(""), "(0 characters)");
}

TEST(RedactionTest, OnlyVisibleAsciiKeysOfReasonableLengthAreUsable) {
    EXPECT_FALSE(backends::IsUsableAppKey("No Key")) << "keys are tokens; the placeholder is none";
    EXPECT_TRUE(backends::IsUsableAppKey("abc-123_XYZ"));
    EXPECT_FALSE(backends::IsUsableAppKey(""));
    EXPECT_FALSE(backends::IsUsableAppKey("key\r\nX-Other: 1"));
    EXPECT_FALSE(backends::IsUsableAppKey(std::string(257, 'k')));
    EXPECT_TRUE(backends::IsUsableAppKey(std::string(256, 'k')));
}

}  // namespace
