#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioClipTable.h"
#include "audio/AudioManager.h"
#include "audio/AudioResources.h"
#include "localization/LocalizationManager.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/AssetFolders.h"

namespace {

using kelvan::AUDIO;
using kelvan::AudioResource;
using kelvan::CHANNEL;

struct ResourceCase {
    AUDIO clip;
    const char* language;
    const char* resource;
};

const ResourceCase kResources[] = {
    {AUDIO::Ch3_Final_DxVox_BX_Hello, "french",
     "Audio/VO/French/FRP_71_DST_MOONRISE_06_C_BX_Hello"},
    {AUDIO::Ch3_Final_DxVox_BX_He_hello_02, "german",
     "Audio/VO/German/GER_71_DST_MOONRISE_01_C_DxVox_BX_He_hello_02"},
    {AUDIO::Ch3_Final_DxVox_BX_Squeaky_wheel_I_have_a_squeaky_wheel, "french",
     "Audio/VO/French/FRP_71_DST_MOONRISE_03_BX_Squeaky_wheel_I_have_a_squeaky_wheel"},
    {AUDIO::Ch3_Final_DxVox_BX_Squeak_eliminate_nated_thank_you_ver_very_kind, "french",
     "Audio/VO/French/"
     "FRP_71_DST_MOONRISE_03_BX_Squeak_eliminate_nated_thank_you_ver_very_kind"},
    // Only the French recording of the squeak lines lacks the infix.
    {AUDIO::Ch3_Final_DxVox_BX_Squeaky_wheel_I_have_a_squeaky_wheel, "spanish",
     "Audio/VO/Spanish/SPC_71_DST_MOONRISE_03_C_BX_Squeaky_wheel_I_have_a_squeaky_wheel"},
    {AUDIO::Ch3_Final_DxVox_BX_Happy, "italian",
     "Audio/VO/Italian/ITA_71_DST_MOONRISE_10_C_BX_Happy"},
    {AUDIO::Ch3_Final_DxVox_BX_Ba_battery_charged, "spanish",
     "Audio/VO/Spanish/SPC_71_DST_MOONRISE_01_C_BX_Ba_battery_charged"},
    {AUDIO::Ch3_Final_DxVox_BX_What_what_what_what_is_that, "german",
     "Audio/VO/German/GER_71_DST_MOONRISE_05_C_BX_What_what_what_what_is_that"},
    // Languages without recordings of their own speak English.
    {AUDIO::Ch3_Final_DxVox_BX_Hello, "portuguese", "Audio/VO/English/Ch3_Final_DxVox_BX_Hello"},
    {AUDIO::Ch3_Final_DxVox_BX_Hello, "english", "Audio/VO/English/Ch3_Final_DxVox_BX_Hello"},
    {AUDIO::Ch3_Final_DxVox_BX_Sad, "japanese", "Audio/VO/English/Ch3_Final_DxVox_BX_Sad"},
    {AUDIO::Ch3_Final_DxVox_BX_Sad, "", "Audio/VO/English/Ch3_Final_DxVox_BX_Sad"},
    // Effects and music are the same in every language.
    {AUDIO::MUS_BgLoop, "french", "Audio/SFX/MUS_BGLoop"},
    {AUDIO::SFX_WheelSqueak, "german", "Audio/SFX/SFX_WheelSqueak3"},
    {static_cast<AUDIO>(kelvan::NUM_AUDIO), "french", ""},
};

class AudioResourceTest : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(AudioResourceTest, NamesTheRecordingOfTheLanguage) {
    EXPECT_EQ(AudioResource(GetParam().clip, GetParam().language), GetParam().resource);
}

INSTANTIATE_TEST_SUITE_P(Clips, AudioResourceTest, ::testing::ValuesIn(kResources));

TEST(AudioClipTableTest, EveryTranslatedVoiceLineHasItsOwnResource) {
    for (const char* language : {"french", "german", "italian", "spanish"}) {
        std::set<std::string> resources;
        for (int i = 0; i < kelvan::NUM_VOICE_LINES; ++i)
            resources.insert(AudioResource(static_cast<AUDIO>(i), language));
        EXPECT_EQ(resources.size(), static_cast<std::size_t>(kelvan::NUM_VOICE_LINES)) << language;
    }
}

TEST(AudioClipTableTest, EnglishVoiceLinesAndEffectsLiveInTheirFolders) {
    const auto table = kelvan::AudioClipTable();
    ASSERT_EQ(table.size(), static_cast<std::size_t>(kelvan::NUM_AUDIO));
    std::set<std::string_view> names;
    for (const auto& entry : table) {
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_EQ(kelvan::AudioName(entry.id), entry.name);
        names.insert(entry.name);
        if (kelvan::IsVoiceLine(entry.id)) {
            EXPECT_EQ(entry.resource, "Audio/VO/English/" + std::string(entry.name));
            EXPECT_EQ(entry.voNumber.size(), 2u);
        } else {
            EXPECT_TRUE(entry.resource.starts_with("Audio/SFX/"));
            EXPECT_TRUE(entry.voNumber.empty());
        }
    }
    EXPECT_EQ(names.size(), table.size());
}

// A temporary folder of string tables, enough for languages to load.
class TableFolder {
  public:
    TableFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kelvan-audio-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        std::filesystem::create_directories(path_ / "Localization");
        for (const char* code : {"english", "french", "german", "italian", "spanish", "portuguese"})
            std::ofstream(path_ / "Localization" / (std::string("strings_") + code + ".txt"))
                << "LANG_01|Language;|||\n";
    }
    ~TableFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The audio manager next to a localization manager whose languages load.
class VoiceLanguageTest : public audiotest::AudioEngineTest {
  protected:
    VoiceLanguageTest() {
        testsupport::UseAssetFolders(engine.resources(), {tables.path()});
        localization =
            &engine.CreateObject("LocalizationManager").AddComponent<kelvan::LocalizationManager>();
    }

    kelvan::AudioManager& Manager() { return *kelvan::AudioManager::Instance(); }
    std::string VoiceResource(AUDIO clip) {
        output->ClearCalls();
        Manager().Play(CHANNEL::VO, clip);
        return output->calls().empty() ? std::string() : output->calls().back().resource;
    }

    TableFolder tables;
    kelvan::LocalizationManager* localization = nullptr;
};

TEST_F(VoiceLanguageTest, VoiceLinesFollowEachLanguageLoad) {
    localization->SetCurrentLanguage("english");
    EXPECT_EQ(VoiceResource(AUDIO::Ch3_Final_DxVox_BX_Hello),
              "Audio/VO/English/Ch3_Final_DxVox_BX_Hello");

    localization->SetCurrentLanguage("german");
    EXPECT_EQ(VoiceResource(AUDIO::Ch3_Final_DxVox_BX_Hello),
              "Audio/VO/German/GER_71_DST_MOONRISE_06_C_BX_Hello");

    localization->SetCurrentLanguage("portuguese");
    EXPECT_EQ(VoiceResource(AUDIO::Ch3_Final_DxVox_BX_Hello),
              "Audio/VO/English/Ch3_Final_DxVox_BX_Hello");
}

TEST_F(VoiceLanguageTest, AManagerMadeAfterTheLanguageStartsInThatLanguage) {
    localization->SetCurrentLanguage("italian");
    EXPECT_EQ(VoiceResource(AUDIO::Ch3_Final_DxVox_BX_Sad),
              "Audio/VO/Italian/ITA_71_DST_MOONRISE_02_C_BX_Sad");
}

TEST_F(VoiceLanguageTest, ALanguageLoadReloadsOnlyTheVoiceLines) {
    Manager();
    const std::size_t before = output->loads().size();
    localization->SetCurrentLanguage("spanish");

    const std::vector<std::string> reloaded(output->loads().begin() + before,
                                            output->loads().end());
    std::vector<std::string> expected;
    for (int i = 0; i < kelvan::NUM_VOICE_LINES; ++i)
        expected.push_back(AudioResource(static_cast<AUDIO>(i), "spanish"));
    EXPECT_EQ(reloaded, expected);
    EXPECT_EQ(VoiceResource(AUDIO::SFX_Back), "Audio/SFX/SFX_Back");
}

TEST_F(VoiceLanguageTest, ACodeStoredWithCapitalsStillFindsItsRecordings) {
    Manager();
    localization->SetCurrentLanguage("French");
    EXPECT_EQ(VoiceResource(AUDIO::Ch3_Final_DxVox_BX_Hello),
              "Audio/VO/French/FRP_71_DST_MOONRISE_06_C_BX_Hello");
}

TEST_F(VoiceLanguageTest, AVoiceLinePlayingWhenTheLanguageChangesIsNoLongerThatClip) {
    localization->SetCurrentLanguage("english");
    Manager().Loop(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Hello);
    localization->SetCurrentLanguage("french");

    EXPECT_TRUE(Manager().IsChannelPlaying(CHANNEL::VO));
    EXPECT_FALSE(Manager().IsClipPlaying(CHANNEL::VO, AUDIO::Ch3_Final_DxVox_BX_Hello));
}

}  // namespace
