#include <gtest/gtest.h>

#include "backends/desktop/XdgBrowser.h"

namespace {

TEST(XdgBrowser, OnlyWebAddressesAreHandedOn) {
    backends::XdgBrowser browser;
    for (const char* url : {"file:///etc/passwd", "--help", "/tmp/x", "javascript:alert(1)",
                            "https://a.example/\nrm", ""})
        EXPECT_FALSE(browser.OpenURL(url)) << url;
}

}  // namespace
