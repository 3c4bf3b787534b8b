#include <gtest/gtest.h>

#include "settings/LegalLinks.h"
#include "settings/gate/WebAddress.h"

namespace settingstest {
namespace {

namespace LegalLinks = kelvan::LegalLinks;
namespace WebAddress = kelvan::WebAddress;

TEST(LegalLinks, EveryPrivacyLinkIdLeadsToItsSectionAndOthersToNothing) {
    for (const char* id : {"Corvax", "ToyMemory", "Contact", "Usage", "OS", "Ads", "Who", "Where",
                           "Complain", "Loc", "Time", "DeviceID", "Lang"})
        EXPECT_EQ(LegalLinks::PrivacyAnchor(id).value_or(""), id);
    for (const char* id : {"back_to_top", "corvax", "", "Corvax ", "app_esrb_privacy", "1_select"})
        EXPECT_FALSE(LegalLinks::PrivacyAnchor(id).has_value()) << id;
}

TEST(LegalLinks, AddressesJoinTheRootTheWebsiteLanguageAndTheEscapedSection) {
    EXPECT_EQ(LegalLinks::Address("https://legal.example/", "de-de", "app_esrb_privacy", "Corvax"),
              "https://legal.example/de-de/legal/app_esrb_privacy#Corvax");
    EXPECT_EQ(LegalLinks::Address("http://127.0.0.1:8080/docs/", "en-us", "app_esrb_privacy"),
              "http://127.0.0.1:8080/docs/en-us/legal/app_esrb_privacy");
    // A piece can never add a path, a query or a fragment of its own.
    EXPECT_EQ(LegalLinks::Address("https://legal.example/", "../x?y", "a b", "c#d&e"),
              "https://legal.example/..%2Fx%3Fy/legal/a%20b#c%23d%26e");
}

TEST(LegalLinks, ARootThatIsMissingOrNoWebAddressGivesNoAddress) {
    for (const char* root :
         {"", "legal.example/", "https://legal.example", "file:///tmp/", "javascript:alert(1)//",
          "https://legal.example/?q=/", "https://legal.example/#/", "https:///", "https://a b/",
          "https://legal.example/\n/"})
        EXPECT_FALSE(LegalLinks::Address(root, "en-us", "app_esrb_privacy", "Corvax").has_value())
            << root;
}

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHostAndNoBlanksAreOpenable) {
    for (const char* address :
         {"https://toys.example", "http://toys.example/a?b=c#d", "https://toys.example:8443/x"})
        EXPECT_TRUE(WebAddress::IsOpenable(address)) << address;
    for (const char* address :
         {"", "toys.example", "HTTPS://toys.example", "ftp://toys.example", "file:///etc/passwd",
          "-h", "https://", "https:///path", "https://toys.example/a b", "https://toys\t.example",
          "https://user@evil.example/", "https://toys.example\\@evil", "https://x/\x7f"})
        EXPECT_FALSE(WebAddress::IsOpenable(address)) << address;
}

}  // namespace
}  // namespace settingstest
