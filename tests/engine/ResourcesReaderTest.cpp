#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Recorder.h"
#include "backends/headless/MemoryAssetReader.h"
#include "engine/Event.h"
#include "engine/Resources.h"

namespace {

using engine::LogLevel;
using engine::ResourceKind;

// A package whose "Broken" entry is listed but cannot be opened, as a damaged file would be.
class UnopenableEntry : public platform::AssetReader {
  public:
    std::unique_ptr<platform::AssetStream> Open(std::string_view name,
                                                platform::AssetKind kind) const override {
        return name == "Broken" ? nullptr : package.Open(name, kind);
    }
    bool Exists(std::string_view name, platform::AssetKind kind) const override {
        return name == "Broken" || package.Exists(name, kind);
    }
    backends::MemoryAssetReader package;
};

TEST(ResourcesReader, ReadsByNameAndKindFromTheReaderItIsGiven) {
    auto package = std::make_unique<backends::MemoryAssetReader>();
    package->Put("Localization/strings_english", ResourceKind::Text, "hello");
    package->Put("Fonts/Glow", ResourceKind::Any, "{}");
    engine::Resources resources;
    resources.SetReader(std::move(package));
    EXPECT_EQ(resources.LoadText("Localization/strings_english"), "hello");
    EXPECT_EQ(resources.LoadText("Fonts/Glow"), "{}");
    EXPECT_FALSE(resources.LoadBytes("Localization/strings_english", ResourceKind::Audio));
    EXPECT_EQ(resources.missing(), std::vector<std::string>{"Localization/strings_english"})
        << "the same name as another kind is another resource";
}

TEST(ResourcesReader, WithoutAReaderEveryNameIsMissing) {
    engine::Resources resources;
    enginetest::LogCapture log;
    EXPECT_FALSE(resources.Open("Logo", ResourceKind::Sprite));
    EXPECT_FALSE(resources.Exists("Logo", ResourceKind::Sprite));
    EXPECT_EQ(resources.SpriteSize("Logo"), std::nullopt);
    EXPECT_EQ(resources.missing(), std::vector<std::string>{"Logo"});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Resource not found: Logo"));
}

TEST(ResourcesReader, AnEntryThatCannotBeOpenedIsUnreadableNotMissing) {
    auto reader = std::make_unique<UnopenableEntry>();
    reader->package.Put("Fine", ResourceKind::Text, "fine");
    engine::Resources resources;
    resources.SetReader(std::move(reader));
    enginetest::LogCapture log;
    EXPECT_FALSE(resources.LoadText("Broken"));
    EXPECT_EQ(resources.LoadText("Fine"), "fine");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Resource could not be read: Broken"));
    EXPECT_TRUE(resources.missing().empty());
}

TEST(ResourcesReader, CheckReportsAMissingNameOnceWithoutReadingIt) {
    auto package = std::make_unique<backends::MemoryAssetReader>();
    package->Put("Fonts/Face", ResourceKind::Font, "OTTO");
    const auto* reader = package.get();
    engine::Resources resources;
    resources.SetReader(std::move(package));
    std::vector<std::string> raised;
    engine::ScopedSubscription subscription(
        resources.resourceMissing, [&](const std::string& name) { raised.push_back(name); });
    EXPECT_TRUE(resources.Check("Fonts/Face", ResourceKind::Font));
    EXPECT_FALSE(resources.Check("Fonts/Absent", ResourceKind::Font));
    EXPECT_FALSE(resources.Check("Fonts/Absent", ResourceKind::Font));
    EXPECT_FALSE(resources.Exists("Fonts/Other", ResourceKind::Font)) << "Exists reports nothing";
    EXPECT_EQ(raised, std::vector<std::string>{"Fonts/Absent"});
    EXPECT_TRUE(reader->opened().empty());
}

}  // namespace
