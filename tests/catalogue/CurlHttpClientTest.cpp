#include <gtest/gtest.h>

#include "backends/desktop/CurlHttpClient.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace {

TEST(CurlHttpClient, FetchesOnlyHttpsOrThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://www.googleapis.com/youtube", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},
        {"http://example.com/x", false},
        {"http://127.0.0.1.example.com/x", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backends::IsAllowedHttpAddress(c.url), c.allowed) << c.url;
}

TEST(CurlHttpClient, AnAnswerLongerThanItsBoundFailsTheListing) {
    cataloguetest::Catalogue catalogue;
    catalogue.server.Answer("/youtube/v3/search",
                            R"({"items": [], "pad": ")" + std::string(3u << 20, 'x') + "\"}");
    catalogue.manager->SearchVideos("kelvan");
    ASSERT_TRUE(catalogue.Until([&] { return catalogue.loaded == 1; }));
    EXPECT_EQ(catalogue.manager->ErrorStr(), "Video url returned empty response");
    EXPECT_FALSE(catalogue.log.Containing("longer than").empty());
}

}  // namespace
