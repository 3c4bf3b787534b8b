// Addresses built to run something, handed to the desktop browser: only http and https ones
// reach xdg-open, each as one untouched argument, and no address text ever runs a command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "backends/desktop/XdgBrowser.h"

namespace backends::testing {
namespace {

// Puts a recording xdg-open first on PATH for the test's lifetime.
class FakeXdgOpen {
  public:
    FakeXdgOpen() {
        const std::filesystem::path script = folder_ / "xdg-open";
        // Records its argument count and its first argument; it never evaluates either.
        WriteBytes(script, "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" >> \"$0.log\"\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        if (const char* path = std::getenv("PATH")) oldPath_ = path;
        ::setenv("PATH",
                 (folder_.Path().string() + ":" + oldPath_.value_or("/usr/bin:/bin")).c_str(), 1);
    }
    ~FakeXdgOpen() {
        if (oldPath_)
            ::setenv("PATH", oldPath_->c_str(), 1);
        else
            ::unsetenv("PATH");
    }

    // Each call's argument count and first argument.
    std::vector<std::string> Calls() const {
        std::ifstream in(folder_ / "xdg-open.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::filesystem::path Canary() const { return folder_ / "canary"; }

  private:
    TempFolder folder_;
    std::optional<std::string> oldPath_;
};

TEST(XdgBrowserCanary, NoAddressTextRunsAnythingAndOnlyWebAddressesAreOpened) {
    FakeXdgOpen xdgOpen;
    const std::string canary = xdgOpen.Canary().string();
    const std::vector<std::string> webAddresses = {
        "https://example.com/$(touch " + canary + ")",
        "https://example.com/`touch " + canary + "`",
        "http://example.com/;touch " + canary,
        "https://example.com/' && touch " + canary + " && echo '",
        "https://example.com/\" | touch " + canary,
        "https://example.com/ --help",
        "http://127.0.0.1/%0atouch%20" + canary,
    };
    const std::vector<std::string> otherTexts = {
        "touch " + canary,
        "$(touch " + canary + ")",
        "file://" + canary,
        "javascript:touch(" + canary + ")",
        "--help",
        " https://example.com/",
        "HTTPS://example.com/\ntouch " + canary,
        "ftp://example.com/",
        "mailto:x@example.com",
    };
    XdgBrowser browser;
    for (const std::string& address : webAddresses)
        EXPECT_TRUE(browser.OpenURL(address)) << address;
    for (const std::string& text : otherTexts)
        EXPECT_FALSE(browser.OpenURL(text)) << text;

    std::vector<std::string> expected;
    for (const std::string& address : webAddresses) {
        expected.push_back("1");
        expected.push_back(address);
    }
    EXPECT_EQ(xdgOpen.Calls(), expected);
    EXPECT_FALSE(std::filesystem::exists(xdgOpen.Canary()));
}

}  // namespace
}  // namespace backends::testing
