#include <gtest/gtest.h>

#include <string>

#include "AppRun.h"
#include "backends/desktop/FileSettingsStore.h"

namespace e2e {
namespace {

const Where kBrowser = Where::Has("browser");

void SetLegalRoot(const std::filesystem::path& dataDir, const std::string& root) {
    backends::FileSettingsStore settings(dataDir / "settings");
    settings.SetString("website.legalDocuments", root);
    ASSERT_TRUE(settings.Save());
}

// The privacy screen the console shows opens the full policy on the legal-documents site the
// settings name, and only after its age check has been passed.
TEST(ConsoleCoreServicesScenarios, ThePrivacyPolicyOpensOnTheLegalSiteAfterTheAgeCheck) {
    DataDir data;
    SetLegalRoot(data.Path(), "https://legal.example.com/");
    const AppRun run = RunScenario("console_core_services.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.trace.Count(kBrowser), 1) << run.Dump();
    EXPECT_EQ(
        run.trace.Count({"browser", "https://legal.example.com/en-us/legal/mobile_app_privacy"}), 1)
        << run.Dump();
}

// The age check is the policy's gate: today's date as the birth date opens nothing.
TEST(ConsoleCoreServicesScenarios, FailingTheAgeCheckOpensNoPolicy) {
    DataDir data;
    SetLegalRoot(data.Path(), "https://legal.example.com/");
    const AppRun run = RunScenario("console_core_services_too_young.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_EQ(run.trace.Count(kBrowser), 0) << run.Dump();
}

// Without a site address, or with one the app would not open, the screen says so and nothing
// opens.
TEST(ConsoleCoreServicesScenarios, WithoutAnOpenableSiteAddressThePrivacyScreenOpensNothing) {
    for (const std::string root :
         {"", "file:///etc/", "https://legal.example.com/?next=", "javascript:alert(1)//"}) {
        SCOPED_TRACE(root);
        DataDir data;
        SetLegalRoot(data.Path(), root);
        const AppRun run = RunScenario("console_core_services_no_address.jsonl", data.Path());
        ASSERT_EQ(run.status, 0) << run.Dump();
        EXPECT_EQ(run.trace.Count(kBrowser), 0) << run.Dump();
    }
}

}  // namespace
}  // namespace e2e
