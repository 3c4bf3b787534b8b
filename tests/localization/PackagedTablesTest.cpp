#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LocalizationFixture.h"
#include "backends/headless/MemoryAssetReader.h"
#include "engine/Engine.h"
#include "localization/LocalizationManager.h"

namespace localizationtest {
namespace {

using engine::LogLevel;
using platform::AssetKind;

// String tables in the app's package, read by name with no file behind them.
struct PackagedTables : ::testing::Test {
    LogLines log;
    engine::Engine engine;
    const backends::MemoryAssetReader* package = nullptr;
    kelvan::LocalizationManager* manager = nullptr;

    PackagedTables() {
        auto reader = std::make_unique<backends::MemoryAssetReader>();
        reader->Put("Localization/strings_english", AssetKind::Text, "HELLO|Hello;|||\n");
        reader->Put("Localization/strings_french", AssetKind::Text, "HELLO|Bonjour;|||\n");
        package = reader.get();
        engine.resources().SetReader(std::move(reader));
        manager =
            &engine.CreateObject("LocalizationManager").AddComponent<kelvan::LocalizationManager>();
    }
};

TEST_F(PackagedTables, ALanguageLoadsItsTableFromThePackage) {
    manager->SetCurrentLanguage("english");
    EXPECT_EQ(manager->GetLocalizedText("HELLO"), "Hello");
    // A stored code in another letter case still finds its table, as packed names do.
    manager->SetCurrentLanguage("French");
    EXPECT_EQ(manager->GetLocalizedText("HELLO"), "Bonjour");
    EXPECT_EQ(package->opened(), (std::vector<std::string>{"Localization/strings_english",
                                                           "Localization/strings_french"}));
}

TEST_F(PackagedTables, ATableThePackageLacksIsLoggedAsAMissingFileIs) {
    manager->SetCurrentLanguage("german");
    EXPECT_EQ(manager->GetLocalizedText("HELLO"), "HELLO");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Resource not found: Localization/strings_german"));
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "The string table Localization/strings_german could not be loaded"));
    EXPECT_TRUE(package->opened().empty());
}

}  // namespace
}  // namespace localizationtest
