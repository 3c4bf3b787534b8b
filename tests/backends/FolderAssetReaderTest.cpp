#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/common/FolderAssetReader.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::AssetKind;

// Two assets folders, as the desktop build has: what the build made, then the sources.
struct FolderAssetReaderTest : ::testing::Test {
    testsupport::TempFolder built;
    testsupport::TempFolder sources;
    backends::FolderAssetReader reader{{built.Path(), sources.Path()}};

    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Text(platform::AssetStream& stream) {
        const auto bytes = platform::ReadAll(stream);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
    }
};

TEST_F(FolderAssetReaderTest, ReadsAResourceByNameWithTheFileTypesOfItsKind) {
    Write(sources / "Localization/strings_english.txt", "KEY,TEXT");
    Write(sources / "Fonts/Glow.json", "{}");
    Write(sources / "Audio/Beep.ogg", "OggS");
    Write(sources / "Video/Intro.webm", "webm");
    Write(sources / "Fonts/Face.otf", "OTTO");
    Write(sources / "Menu/Button.svg", "<svg/>");
    struct Case {
        const char* name;
        AssetKind kind;
        const char* text;  // nullptr: not found as that kind
    };
    for (const Case& c : {
             Case{"Localization/strings_english", AssetKind::Text, "KEY,TEXT"},
             Case{"Fonts/Glow", AssetKind::Text, "{}"},
             Case{"Fonts/Glow", AssetKind::Any, "{}"},
             Case{"Audio/Beep", AssetKind::Audio, "OggS"},
             Case{"Video/Intro", AssetKind::Video, "webm"},
             Case{"Fonts/Face", AssetKind::Font, "OTTO"},
             Case{"Menu/Button", AssetKind::Sprite, "<svg/>"},
             Case{"Audio/Beep", AssetKind::Video, nullptr},
             Case{"Fonts/Face", AssetKind::Text, nullptr},
             Case{"Localization/strings_english.txt", AssetKind::Text, nullptr},
             Case{"Localization/strings_klingon", AssetKind::Text, nullptr},
         }) {
        const auto stream = reader.Open(c.name, c.kind);
        EXPECT_EQ(reader.Exists(c.name, c.kind), c.text != nullptr) << c.name;
        ASSERT_EQ(stream != nullptr, c.text != nullptr) << c.name;
        if (stream) {
            EXPECT_EQ(Text(*stream), c.text) << c.name;
        }
    }
}

TEST_F(FolderAssetReaderTest, TheFirstFolderThatHasTheNameWins) {
    Write(built / "Menu/Logo.png", "built png");
    Write(sources / "Menu/Logo.svg", "source svg");
    Write(sources / "Menu/Only.svg", "only in the sources");
    // Folder order comes before file-type order: the build's own JPG beats a source PNG.
    Write(built / "Menu/Photo.jpg", "built jpg");
    Write(sources / "Menu/Photo.png", "source png");
    for (const auto& [name, text] :
         std::array<std::pair<const char*, const char*>, 3>{{{"Menu/Logo", "built png"},
                                                             {"Menu/Only", "only in the sources"},
                                                             {"Menu/Photo", "built jpg"}}}) {
        const auto stream = reader.Open(name, AssetKind::Sprite);
        ASSERT_TRUE(stream) << name;
        EXPECT_EQ(Text(*stream), text) << name;
    }
}

TEST_F(FolderAssetReaderTest, NamesThatLeaveTheFoldersOrAreNoFileOpenNothing) {
    Write(built.Path().parent_path() / (built.Path().filename().string() + "-outside.txt"), "no");
    Write(sources / "Inside/secret.txt", "secret");
    std::filesystem::create_directories(sources / "Folder.txt");
    const std::string outside = "../" + built.Path().filename().string() + "-outside";
    for (const std::string& name :
         {outside, (sources / "Inside/secret").string(), std::string("Inside/../Inside/secret"),
          std::string("./Inside/secret"), std::string("Inside//secret"),
          std::string("Inside\\secret"), std::string("Inside/secret\0", 14), std::string(""),
          std::string("Folder")}) {
        EXPECT_FALSE(reader.Open(name, AssetKind::Text)) << name;
        EXPECT_FALSE(reader.Exists(name, AssetKind::Text)) << name;
    }
    std::filesystem::remove(built.Path().parent_path() /
                            (built.Path().filename().string() + "-outside.txt"));
}

TEST_F(FolderAssetReaderTest, EachOpenIsAStreamOfItsOwn) {
    Write(sources / "Data/Digits.txt", "0123456789");
    auto first = reader.Open("Data/Digits", AssetKind::Text);
    auto second = reader.Open("Data/Digits", AssetKind::Text);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->Seek(6));
    std::array<std::uint8_t, 2> a{}, b{};
    ASSERT_EQ(first->Read(a), 2u);
    ASSERT_EQ(second->Read(b), 2u);
    EXPECT_EQ(std::string(a.begin(), a.end()), "67");
    EXPECT_EQ(std::string(b.begin(), b.end()), "01");
}

}  // namespace
