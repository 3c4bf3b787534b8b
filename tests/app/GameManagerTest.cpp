#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/GameManager.h"
#include "app/LoadingSceneController.h"
#include "app/SceneNames.h"
#include "backends/headless/FixedDeviceInfo.h"
#include "backends/headless/MemorySettingsStore.h"
#include "core/DateTime.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

using Corvax::Core::DateTime;
using kelvan::GameManager;
using kelvan::AppData::Language;

DateTime At(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
    return *Corvax::Core::MakeDateTime(y, m, d, hh, mm, ss);
}

const DateTime kNow = At(2026, 12, 23, 9, 30, 0);

// An engine with a settings store that outlives it, so a second "launch" sees the first's data.
struct Launch {
    explicit Launch(backends::MemorySettingsStore& store, std::string systemLanguage = "English") {
        auto copy = std::make_unique<backends::MemorySettingsStore>(store);
        settings = copy.get();
        engine.SetSettingsStore(std::move(copy));
        engine.platform().Provide<platform::DeviceInfo>(
            std::make_unique<backends::FixedDeviceInfo>("0123456789ab", std::move(systemLanguage)));
        logId = engine::Debug::MessageReceived().Subscribe(
            [this](engine::LogLevel, const std::string& l) { log.push_back(l); });
        game = &engine.CreateObject("GameManager").AddComponent<GameManager>();
        game->clock = [] { return kNow; };
        engine.StepFrames(1);
    }
    ~Launch() { engine::Debug::MessageReceived().Unsubscribe(logId); }
    bool Logged(const std::string& fragment) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const auto& l) { return l.find(fragment) != std::string::npos; });
    }

    std::vector<std::string> log;
    engine::Engine engine;
    backends::MemorySettingsStore* settings = nullptr;
    GameManager* game = nullptr;
    engine::SubscriptionId logId = 0;
};

TEST(GameManager, FirstLaunchWritesEveryFirstUseKey) {
    backends::MemorySettingsStore empty;
    Launch launch(empty, "French");
    auto& s = *launch.settings;
    EXPECT_TRUE(launch.game->firstUseOnDevice);
    EXPECT_EQ(s.GetString("FirstUseOnDevice"), "NO");
    EXPECT_EQ(s.GetString("ToyConnectedFirstTime"), "NO");
    EXPECT_EQ(s.GetInt("MuteSFX", 7), 0);
    EXPECT_EQ(s.GetInt("MuteMusic", 7), 0);
    EXPECT_EQ(s.GetInt("GuessingGameHighScore", 7), 0);
    for (const char* counter : {"TimesLaughPlayed", "TimesCelebratePlayed", "TimesDrivenForward"})
        EXPECT_EQ(s.GetInt(counter, 7), 0) << counter;
    EXPECT_EQ(s.GetString("FirstDateTimePlayed"), "12/23/2026 09:30:00");
    EXPECT_EQ(s.GetString("LastSqueakDateTime"), "12/23/2026 09:30:00");
    EXPECT_EQ(s.GetString(std::string(Language)), "french");
    EXPECT_TRUE(launch.Logged("FirstTimeUseInit"));
}

TEST(GameManager, LanguageChoiceAtStart) {
    struct Case {
        const char* system;
        const char* stored;  // nullptr: first launch
        const char* expected;
    };
    for (const Case& c :
         {Case{"Japanese", nullptr, "english"}, Case{"German", nullptr, "german"},
          Case{"English", "French", "French"}, Case{"English", "klingon", "english"}}) {
        backends::MemorySettingsStore store;
        if (c.stored) {
            store.SetString("FirstUseOnDevice", "NO");
            store.SetString("Language", c.stored);
        }
        Launch launch(store, c.system);
        EXPECT_EQ(launch.game->GetAppLanguage(), c.expected)
            << c.system << " / " << (c.stored ? c.stored : "-");
    }
}

TEST(GameManager, StoredDatesRestoreWithinTheYearRange) {
    struct Case {
        const char* stored;
        DateTime expected;
    };
    for (const Case& c : {Case{"03/15/2019 10:00:00", At(2019, 3, 15, 10, 0, 0)},
                          Case{"03/15/2015 10:00:00", kNow}, Case{"02/30/2019 10:00:00", kNow},
                          Case{"garbage", kNow}, Case{"03/15/2091 10:00:00", kNow}}) {
        backends::MemorySettingsStore store;
        store.SetString("FirstUseOnDevice", "NO");
        store.SetString("FirstDateTimePlayed", c.stored);
        store.SetString("LastSqueakDateTime", "04/01/2020 08:00:00");
        Launch launch(store);
        EXPECT_EQ(launch.game->GetFirstDateTimePlayed(), c.expected) << c.stored;
        EXPECT_EQ(launch.settings->GetString("FirstDateTimePlayed"), c.stored)
            << "the stored text is left alone";
        EXPECT_EQ(launch.game->GetLastSqueakDateTime(), At(2020, 4, 1, 8, 0, 0));
    }
}

TEST(GameManager, AnUnreadableSqueakDateIsRepairedAndStored) {
    backends::MemorySettingsStore store;
    store.SetString("FirstUseOnDevice", "NO");
    store.SetString("LastSqueakDateTime", "13/45/2020 99:00:00");
    Launch launch(store);
    EXPECT_EQ(launch.game->GetLastSqueakDateTime(), kNow);
    EXPECT_EQ(launch.settings->GetString("LastSqueakDateTime"), "12/23/2026 09:30:00");
    EXPECT_TRUE(launch.Logged("GameManager/RestoreLastSqueakTime() exception "));
}

TEST(GameManager, CountersWrapAtTheirResponseInterval) {
    backends::MemorySettingsStore store;
    Launch launch(store);
    for (int i = 0; i < 3; ++i)
        launch.game->IncrementTimesLaughPlayed();
    EXPECT_EQ(launch.game->GetTimesLaughPlayed(), 0);
    launch.game->IncrementTimesCelebratePlayed();
    EXPECT_EQ(launch.game->GetTimesCelebratePlayed(), 1);
    for (int i = 0; i < 9; ++i)
        launch.game->IncrementTimesDrivenForward();
    EXPECT_EQ(launch.game->GetTimesDrivenForward(), 9);
    launch.game->IncrementTimesDrivenForward();
    EXPECT_EQ(launch.game->GetTimesDrivenForward(), 0);
}

TEST(GameManager, HelloRotationStartsAtTheSecondClip) {
    backends::MemorySettingsStore store;
    Launch launch(store);
    using kelvan::AUDIO;
    std::vector<AUDIO> clips;
    for (int i = 0; i < 5; ++i)
        clips.push_back(launch.game->MainMenuBXHelloVO());
    EXPECT_EQ(clips, (std::vector<AUDIO>{
                         AUDIO::Ch3_Final_DxVox_BX_Hello, AUDIO::Ch3_Final_DxVox_BX_He_hello_02,
                         AUDIO::Ch3_Final_DxVox_BX_Hello, AUDIO::Ch3_Final_DxVox_BX_He_hello_01,
                         AUDIO::Ch3_Final_DxVox_BX_Hello}));
}

TEST(GameManager, WebsiteCodesAndLanguageValidation) {
    backends::MemorySettingsStore store;
    Launch launch(store);
    EXPECT_TRUE(GameManager::IsLanguageValid("PorTuguese"));
    EXPECT_FALSE(GameManager::IsLanguageValid("russian"));
    launch.game->SetAppLanguage("russian");
    EXPECT_EQ(launch.game->GetAppLanguage(), "english");
    for (auto [language, code] :
         std::vector<std::pair<const char*, const char*>>{{"english", "en-us"},
                                                          {"french", "fr-fr"},
                                                          {"german", "de-de"},
                                                          {"italian", "it-it"},
                                                          {"spanish", "es-es"},
                                                          {"portuguese", "pt-pt"}}) {
        launch.game->SetAppLanguage(language);
        EXPECT_EQ(launch.game->GetWebsiteLanguageCode(), code);
    }
}

struct Routing : ::testing::Test {
    backends::MemorySettingsStore store;
    std::unique_ptr<Launch> launch = std::make_unique<Launch>(store);
    engine::Engine& engine = launch->engine;
    GameManager& game = *launch->game;

    void SetUp() override {
        engine.RegisterScene(std::string(kelvan::SceneNames::LoadingScene), [](engine::Engine& e) {
            e.CreateObject("Loading").AddComponent<kelvan::LoadingSceneController>();
        });
        for (auto name : {kelvan::SceneNames::MainMenuScene, kelvan::SceneNames::BuddyControlScene})
            engine.RegisterScene(std::string(name), [name](engine::Engine& e) {
                e.CreateObject(std::string(name) + "Root");
            });
    }
    void Go(std::string_view scene, float delay) {
        auto& runner = engine.CreateObject("Runner");
        engine.DontDestroyOnLoad(runner);
        struct Host : engine::Component {};
        runner.AddComponent<Host>().StartRoutine(
            game.LoadSceneAfterDelay(std::string(scene), delay));
    }
    std::string Active() const {
        return engine.GetActiveScene() ? engine.GetActiveScene()->name() : "";
    }
};

TEST_F(Routing, TheLoadingScreenStaysAtLeastOneSecond) {
    engine.LoadScene(std::string(kelvan::SceneNames::MainMenuScene));
    engine.StepFrames(1);
    Go(kelvan::SceneNames::BuddyControlScene, 0.25f);
    EXPECT_EQ(game.GetPreviousScene(), "MainMenuScene");
    EXPECT_EQ(game.GetNextSceneToLoad(), "BuddyControlScene");
    engine.StepSeconds(0.3);
    EXPECT_EQ(Active(), "LoadingScene");
    engine.StepSeconds(0.9);
    EXPECT_EQ(Active(), "LoadingScene");
    engine.StepSeconds(0.2);
    EXPECT_EQ(Active(), "BuddyControlScene");
    EXPECT_TRUE(game.enteringBuddyControlScene);
    game.enteringTurboMode = true;
    const float before = game.GetTimeSpentInBuddyControlScene();
    EXPECT_GT(before, 0.0f) << "time accrues from the frame the scene is active";
    engine.StepSeconds(1);
    EXPECT_NEAR(game.GetTimeSpentInBuddyControlScene() - before, 1.0f, 0.02f);
    EXPECT_NEAR(game.GetTimeSpentInTurboMode(), 1.0f, 0.02f);

    Go(kelvan::SceneNames::MainMenuScene, 0.25f);
    engine.StepSeconds(2);
    EXPECT_EQ(Active(), "MainMenuScene");
    EXPECT_EQ(game.GetPreviousScene(), "BuddyControlScene");
    EXPECT_FALSE(game.enteringTurboMode);
    const float spent = game.GetTimeSpentInBuddyControlScene();
    engine.StepSeconds(1);
    EXPECT_FLOAT_EQ(game.GetTimeSpentInBuddyControlScene(), spent)
        << "time stops once the main menu is active";
    EXPECT_FALSE(game.enteringBuddyControlScene);
}

}  // namespace
