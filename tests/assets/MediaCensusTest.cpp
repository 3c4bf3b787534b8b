#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/SplashScene.h"
#include "app/SplashSceneController.h"
#include "audio/AudioClipTable.h"
#include "audio/AudioResources.h"
#include "backends/headless/MemorySettingsStore.h"
#include "backends/sdl/FfmpegVideoDecoder.h"
#include "backends/sdl/SdlAudioOutput.h"
#include "backends/sdl/SdlBytes.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "main/kit/HeadlessPlatform.h"
#include "tests/support/AssetFolders.h"
#include "video/IntroVideoController.h"
#include "video/IntroVideoScene.h"

namespace {

using engine::ResourceKind;

// The app's languages, and one it does not know, which falls back to English.
const std::vector<std::string> kLanguages = {"english",    "french",  "german",  "italian",
                                             "portuguese", "spanish", "japanese"};
const std::vector<std::string> kVoiceLanguages = {"english", "french", "german", "italian",
                                                  "spanish"};

// The videos play at this rate, and the app session gives them these lengths.
constexpr double kFrameRate = 30.0;
constexpr std::uint64_t kTutorialFrames = 600;
constexpr std::uint64_t kSurfaceFrames = 90;

void AddAssetFolders(engine::Resources& resources) {
    testsupport::UseAssetFolders(resources, {KELVAN_SOURCE_ASSETS_DIR, KELVAN_BUILD_ASSETS_DIR});
}

std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += "\n  " + name;
    return text;
}

// Every clip the audio manager loads, in every language, named by its own naming code.
std::vector<std::string> AudioManagerClips() {
    std::set<std::string> names;
    for (const std::string& language : kLanguages)
        for (const kelvan::AudioClipEntry& entry : kelvan::AudioClipTable())
            names.insert(kelvan::AudioResource(entry.id, language));
    return {names.begin(), names.end()};
}

std::vector<std::string> VoiceLines(const std::string& language) {
    std::vector<std::string> names;
    for (const kelvan::AudioClipEntry& entry : kelvan::AudioClipTable())
        if (kelvan::IsVoiceLine(entry.id))
            names.push_back(kelvan::AudioResource(entry.id, language));
    return names;
}

// The scenes that play videos, built in an engine with the headless platform kit, so the names
// come from the app itself.
class AppMedia {
  public:
    AppMedia() {
        settings_ =
            kelvan::HeadlessPlatform::Provide(engine_, {.analytics = false, .toy = std::nullopt})
                .settings;
        engine_.RegisterScene("IntroVideoScene", kelvan::BuildIntroVideoScene);
        engine_.RegisterScene("SplashScene", kelvan::BuildSplashScene);
        engine_.RegisterScene("MainMenuScene", [](engine::Engine&) {});
        engine_.RegisterScene("PairingScene", [](engine::Engine&) {});
    }

    std::string TutorialVideo() {
        auto* controller = Open<kelvan::IntroVideoController>("IntroVideoScene");
        return controller ? controller->videoClip : std::string();
    }
    std::string SurfaceVideo() {
        auto* controller = Open<kelvan::SplashSceneController>("SplashScene");
        return controller ? controller->videoClip : std::string();
    }
    // The tutorial's voice track in each language, as the tutorial scene chooses it.
    std::map<std::string, std::string> VoiceTracks() {
        std::map<std::string, std::string> tracks;
        auto* controller = Open<kelvan::IntroVideoController>("IntroVideoScene");
        if (!controller) return tracks;
        for (const std::string& language : kLanguages) {
            settings_->SetString("Language", language);
            tracks[language] = controller->GetLocalizedAudio().resource;
        }
        return tracks;
    }

  private:
    template <typename Controller>
    Controller* Open(const char* scene) {
        engine_.LoadScene(scene);
        engine_.StepFrames(2);
        return engine_.FindObjectOfType<Controller>();
    }

    engine::Engine engine_;
    backends::MemorySettingsStore* settings_ = nullptr;
};

// --------------------------------------------------------------------------- the census

TEST(MediaCensus, EveryClipOfTheAudioManagerResolvesInEveryLanguage) {
    engine::Resources resources;
    AddAssetFolders(resources);
    const std::vector<std::string> names = AudioManagerClips();
    // 38 clips, and 14 voice lines more in each of the four translated languages.
    EXPECT_EQ(names.size(), 38u + 4u * 14u);
    std::vector<std::string> missing;
    for (const std::string& name : names)
        if (!resources.Exists(name, ResourceKind::Audio)) missing.push_back(name);
    EXPECT_TRUE(missing.empty()) << "missing audio:" << Listed(missing);
}

TEST(MediaCensus, EveryVoiceTrackOfTheTutorialResolves) {
    engine::Resources resources;
    AddAssetFolders(resources);
    AppMedia app;
    const auto tracks = app.VoiceTracks();
    ASSERT_EQ(tracks.size(), kLanguages.size());
    std::vector<std::string> missing;
    std::set<std::string> distinct;
    for (const auto& [language, track] : tracks) {
        distinct.insert(track);
        if (!resources.Exists(track, ResourceKind::Audio))
            missing.push_back(track + " (" + language + ")");
    }
    EXPECT_TRUE(missing.empty()) << "missing voice tracks:" << Listed(missing);
    // One track per app language; the unknown one shares the English track.
    EXPECT_EQ(distinct.size(), kLanguages.size() - 1);
}

TEST(MediaCensus, EveryVideoTheScenesPlayResolves) {
    engine::Resources resources;
    AddAssetFolders(resources);
    AppMedia app;
    const std::vector<std::string> names = {app.TutorialVideo(), app.SurfaceVideo()};
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        EXPECT_FALSE(name.empty()) << "a scene names no video";
        if (!name.empty() && !resources.Exists(name, ResourceKind::Video)) missing.push_back(name);
    }
    EXPECT_TRUE(missing.empty()) << "missing videos:" << Listed(missing);
}

TEST(MediaCensus, PortugueseSpeaksTheEnglishVoiceLines) {
    EXPECT_EQ(VoiceLines("portuguese"), VoiceLines("english"));
}

// --------------------------------------------------------------------------- the sounds

// The generated sounds decoded by SDL_mixer on the dummy driver, as the desktop app loads
// them. One mixer at a time, so it is shared by the whole suite.
class MediaSounds : public ::testing::Test {
  protected:
    struct Decoded {
        double seconds = 0.0;  // as the app's audio output measures it
        double peak = 0.0;     // 0..1 of full scale
    };

    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        resources_ = std::make_unique<engine::Resources>();
        AddAssetFolders(*resources_);
        output_ = std::make_unique<backends::SdlAudioOutput>(*resources_);
    }
    static void TearDownTestSuite() {
        output_.reset();
        resources_.reset();
    }

    // The clip's length and peak; nullopt when it does not load.
    static std::optional<Decoded> Decode(const std::string& resource) {
        if (!output_->HasDevice()) return std::nullopt;
        const auto clip = output_->LoadClip(resource, resource);
        const auto file = resources_->LoadBytes(resource, ResourceKind::Audio);
        if (clip == 0 || !file) return std::nullopt;
        Decoded decoded;
        decoded.seconds = output_->ClipLength(clip);
        std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> chunk(
            Mix_LoadWAV_RW(backends::RWFromBytes(*file), 1), Mix_FreeChunk);
        if (!chunk) return std::nullopt;
        // The mixer's format is signed 16-bit.
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        int peak = 0;
        for (Uint32 i = 0; i < chunk->alen / 2; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        decoded.peak = peak / 32768.0;
        return decoded;
    }

    static std::vector<std::uint8_t> Bytes(const std::string& resource) {
        const auto bytes = resources_->LoadBytes(resource, ResourceKind::Audio);
        return bytes ? *bytes : std::vector<std::uint8_t>{};
    }

    static std::unique_ptr<engine::Resources> resources_;
    static std::unique_ptr<backends::SdlAudioOutput> output_;
};

std::unique_ptr<engine::Resources> MediaSounds::resources_;
std::unique_ptr<backends::SdlAudioOutput> MediaSounds::output_;

TEST_F(MediaSounds, EveryClipDecodesToAnAudibleSound) {
    ASSERT_TRUE(output_->HasDevice()) << "the dummy audio driver did not open";
    std::vector<std::string> broken;
    for (const std::string& name : AudioManagerClips()) {
        const auto decoded = Decode(name);
        if (!decoded)
            broken.push_back(name + ": does not load");
        else if (!(decoded->seconds > 0.05))
            broken.push_back(name + ": " + std::to_string(decoded->seconds) + " s long");
        else if (decoded->peak < 0.1)
            broken.push_back(name + ": nearly silent, peak " + std::to_string(decoded->peak));
    }
    EXPECT_TRUE(broken.empty()) << "broken clips:" << Listed(broken);
}

TEST_F(MediaSounds, ClipsLastAsLongAsTheirUseNeeds) {
    struct Case {
        const char* resource;
        double atLeast;
        double atMost;
    };
    for (const Case& c : {
             // The theme loops are named after their 30 seconds.
             Case{"Audio/SFX/Kelvane30secLoop_V3", 29.9, 30.1},
             Case{"Audio/SFX/Kelvane30secLoop_V3ALT", 29.9, 30.1},
             Case{"Audio/SFX/MUS_BGLoop", 8.0, 60.0},
             Case{"Audio/SFX/MUS_Launch_LARK", 1.0, 8.0},
             Case{"Audio/SFX/MUS_WinGame", 1.0, 8.0},
             Case{"Audio/SFX/MUS_LoseGame", 1.0, 8.0},
             // A press sound longer than this would still ring on the next screen.
             Case{"Audio/SFX/SFX_ButtonPress1", 0.03, 0.5},
             Case{"Audio/SFX/SFX_Back", 0.03, 0.5},
             Case{"Audio/SFX/SFX_Select", 0.03, 0.5},
             Case{"Audio/SFX/SFX_Toggle1", 0.03, 0.5},
             Case{"Audio/SFX/SFX_ShutterClick1", 0.03, 0.5},
             Case{"Audio/SFX/SFX_Popup4", 0.05, 1.0},
             Case{"Audio/SFX/SFX_CountDown1", 0.2, 1.0},
             Case{"Audio/SFX/SFX_Error1", 0.1, 1.5},
             Case{"Audio/SFX/SFX_Correct", 0.1, 1.5},
             Case{"Audio/SFX/SFX_TurboOn2", 0.2, 2.0},
             Case{"Audio/SFX/SFX_SearchLoop", 0.3, 5.0},
             Case{"Audio/SFX/SFX_RoboBackgroundLoop1", 1.0, 10.0},
         }) {
        const auto decoded = Decode(c.resource);
        ASSERT_TRUE(decoded) << c.resource;
        EXPECT_GE(decoded->seconds, c.atLeast) << c.resource;
        EXPECT_LE(decoded->seconds, c.atMost) << c.resource;
    }
}

TEST_F(MediaSounds, VoiceLinesAreShortAndSpokenAnewInEveryLanguage) {
    std::map<std::vector<std::uint8_t>, std::string> spoken;  // file bytes -> first clip
    std::vector<std::string> problems;
    for (const std::string& language : kVoiceLanguages) {
        for (const std::string& line : VoiceLines(language)) {
            const auto decoded = Decode(line);
            if (!decoded) {
                problems.push_back(line + ": does not load");
                continue;
            }
            if (decoded->seconds < 0.3 || decoded->seconds > 8.0)
                problems.push_back(line + ": " + std::to_string(decoded->seconds) + " s long");
            const auto [at, fresh] = spoken.emplace(Bytes(line), line);
            if (!fresh) problems.push_back(line + ": the same recording as " + at->second);
        }
    }
    EXPECT_TRUE(problems.empty()) << "voice lines:" << Listed(problems);
}

TEST_F(MediaSounds, EveryVoiceTrackLastsAsLongAsTheTutorialVideo) {
    const double videoSeconds = kTutorialFrames / kFrameRate;
    AppMedia app;
    std::set<std::vector<std::uint8_t>> recordings;
    for (const auto& [language, track] : app.VoiceTracks()) {
        const auto decoded = Decode(track);
        ASSERT_TRUE(decoded) << track;
        EXPECT_NEAR(decoded->seconds, videoSeconds, 3.0) << track;
        EXPECT_GE(decoded->peak, 0.1) << track;
        recordings.insert(Bytes(track));
    }
    // Six different narrations; the unknown language reuses the English one.
    EXPECT_EQ(recordings.size(), kLanguages.size() - 1);
}

// --------------------------------------------------------------------------- the videos

struct VideoCase {
    const char* resource;
    std::uint64_t frames;
};

void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.resource;
}

class MediaVideos : public ::testing::TestWithParam<VideoCase> {
  protected:
    std::unique_ptr<backends::FfmpegVideoDecoder> Open() {
        engine::Resources resources;
        AddAssetFolders(resources);
        auto stream = resources.Open(GetParam().resource, ResourceKind::Video);
        if (!stream) return nullptr;
        std::string error;
        auto decoder = backends::FfmpegVideoDecoder::Open(std::move(stream), error);
        EXPECT_TRUE(decoder) << GetParam().resource << ": " << error;
        return decoder;
    }
};

TEST_P(MediaVideos, HasTheFrameCountTheAppSessionGivesIt) {
    auto decoder = Open();
    ASSERT_TRUE(decoder) << GetParam().resource;
    EXPECT_DOUBLE_EQ(decoder->FrameRate(), kFrameRate);
    EXPECT_EQ(decoder->CountFrames(), GetParam().frames);
}

TEST_P(MediaVideos, MovesAndShowsMoreThanOneColour) {
    auto decoder = Open();
    ASSERT_TRUE(decoder) << GetParam().resource;
    std::vector<std::uint8_t> first, later;
    int width = 0, height = 0;
    ASSERT_TRUE(decoder->DecodeNext(&first, width, height));
    EXPECT_GE(width, 640);
    EXPECT_GE(height, 360);
    for (std::uint64_t i = 1; i < GetParam().frames / 2; ++i)
        ASSERT_TRUE(decoder->DecodeNext(nullptr, width, height)) << "frame " << i;
    ASSERT_TRUE(decoder->DecodeNext(&later, width, height));
    ASSERT_EQ(first.size(), later.size());

    // Pixels that changed by more than a little between the first frame and the middle one.
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 3 < first.size(); i += 4) {
        const int d = std::abs(first[i] - later[i]) + std::abs(first[i + 1] - later[i + 1]) +
                      std::abs(first[i + 2] - later[i + 2]);
        if (d > 24) ++changed;
    }
    EXPECT_GT(changed, first.size() / 4 / 50) << "the picture hardly moves";

    // Near-white pixels: the captions' letters and the robot.
    std::size_t white = 0;
    for (std::size_t i = 0; i + 3 < later.size(); i += 4)
        if (later[i] > 235 && later[i + 1] > 235 && later[i + 2] > 235) ++white;
    EXPECT_GT(white, later.size() / 4 / 200) << "no caption or robot in the middle frame";
}

INSTANTIATE_TEST_SUITE_P(AppVideos, MediaVideos,
                         ::testing::Values(VideoCase{"Video/TutorialVideo", kTutorialFrames},
                                           VideoCase{"Video/SurfaceVideo", kSurfaceFrames}),
                         [](const auto& info) {
                             const std::string name = info.param.resource;
                             return name.substr(name.find('/') + 1);
                         });

// A resource's stream that counts what its reader takes from it.
class CountingStream : public platform::AssetStream {
  public:
    struct Counts {
        std::uint64_t bytes = 0;
        std::size_t largestRead = 0;
    };
    CountingStream(std::unique_ptr<platform::AssetStream> inner, std::shared_ptr<Counts> counts)
        : inner_(std::move(inner)), counts_(std::move(counts)) {}
    std::uint64_t Size() const override { return inner_->Size(); }
    std::uint64_t Tell() const override { return inner_->Tell(); }
    bool Seek(std::uint64_t offset) override { return inner_->Seek(offset); }
    std::size_t Read(std::span<std::uint8_t> into) override {
        const std::size_t got = inner_->Read(into);
        counts_->bytes += got;
        counts_->largestRead = std::max(counts_->largestRead, into.size());
        return got;
    }

  private:
    std::unique_ptr<platform::AssetStream> inner_;
    std::shared_ptr<Counts> counts_;
};

// The tutorial is the one large resource: it is read a piece at a time as it plays.
TEST(MediaStreaming, TheTutorialShowsItsFirstFramesHavingReadOnlyAPartOfIt) {
    engine::Resources resources;
    AddAssetFolders(resources);
    auto file = resources.Open("Video/TutorialVideo", ResourceKind::Video);
    ASSERT_TRUE(file);
    const std::uint64_t size = file->Size();
    auto counts = std::make_shared<CountingStream::Counts>();
    std::string error;
    auto decoder = backends::FfmpegVideoDecoder::Open(
        std::make_unique<CountingStream>(std::move(file), counts), error);
    ASSERT_TRUE(decoder) << error;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    for (int frame = 0; frame < 30; ++frame)
        ASSERT_TRUE(decoder->DecodeNext(&rgba, width, height)) << "frame " << frame;
    EXPECT_LT(counts->bytes, size / 4) << "a second of a " << size << "-byte video";
    EXPECT_LE(counts->largestRead, std::size_t{64} << 10);
}

}  // namespace
