#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "Recorder.h"
#include "engine/Engine.h"
#include "engine/TypeName.h"
#include "tests/support/AssetFolders.h"

namespace {

namespace fs = std::filesystem;

TEST(MainThreadQueue, WorkPostedFromOtherThreadsRunsAtTheNextFrameInOrder) {
    engine::Engine engine;
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            engine.mainThread().Post([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());
    engine.StepFrames(1);
    ASSERT_EQ(ran.size(), 100u);
    EXPECT_TRUE(std::is_sorted(ran.begin(), ran.end()));
}

TEST(MainThreadQueue, WorkPostedByWorkWaitsAFrameAndExceptionsAreLogged) {
    engine::Engine engine;
    enginetest::LogCapture log;
    int second = 0;
    engine.mainThread().Post([&] {
        engine.mainThread().Post([&] { ++second; });
        throw std::runtime_error("posted work failed");
    });
    engine.StepFrames(1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "posted work failed"));
    engine.StepFrames(1);
    EXPECT_EQ(second, 1);
}

struct ResourcesTest : ::testing::Test {
    fs::path root = fs::temp_directory_path() /
                    ("kelvan-res-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::Resources resources;

    void SetUp() override {
        fs::create_directories(root / "Localization");
        std::ofstream(root / "Localization" / "strings_english.txt") << "hello";
        // A 3×2 PNG header is all SpriteSize reads.
        const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0,
                                     0,    13,  'I', 'H', 'D',  'R',  0,    0,    0, 3,
                                     0,    0,   0,   2,   8,    6,    0,    0,    0};
        std::ofstream(root / "Logo.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png), sizeof png);
        std::ofstream(root / "Broken.png") << "not a png";
        testsupport::UseAssetFolders(resources, {root});
    }
    void TearDown() override { fs::remove_all(root); }
};

TEST_F(ResourcesTest, LoadsByNameAndReportsEachMissingNameOnce) {
    enginetest::LogCapture log;
    EXPECT_EQ(resources.LoadText("Localization/strings_english"), "hello");
    EXPECT_EQ(resources.SpriteSize("Logo"), (engine::Vector2{3, 2}));
    EXPECT_EQ(resources.SpriteSize("Broken"), std::nullopt);
    EXPECT_FALSE(resources.LoadText("Localization/strings_klingon"));
    EXPECT_FALSE(resources.LoadText("Localization/strings_klingon"));
    EXPECT_EQ(resources.missing(), (std::vector<std::string>{"Localization/strings_klingon"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Resource not found: Localization/strings_klingon"));
}

TEST_F(ResourcesTest, NamesThatLeaveTheAssetsFolderFindNothing) {
    std::ofstream(root.parent_path() / "outside.txt") << "secret";
    for (const char* name :
         {"../outside", "/etc/passwd", "Localization/../../outside", "", "a//b", "./x"})
        EXPECT_FALSE(resources.Exists(name, engine::ResourceKind::Text)) << name;
    fs::remove(root.parent_path() / "outside.txt");
}

TEST(Engine, TimeValuesFollowTheFixedStepAndTheCap) {
    engine::Engine engine;
    engine.StepSeconds(1.0);
    EXPECT_EQ(engine.time().frameCount, 60);
    EXPECT_NEAR(engine.time().time, 1.0f, 1e-5f);
    EXPECT_NEAR(engine.time().deltaTime, 1.0f / 60, 1e-7f);
    engine.Frame(2.0);  // a long hitch: game time advances by the cap only
    EXPECT_NEAR(engine.time().unscaledDeltaTime, 2.0f, 1e-6f);
    EXPECT_NEAR(engine.time().deltaTime, 1.0f / 3, 1e-6f);
    EXPECT_NEAR(engine.time().realtimeSinceStartup, 3.0f, 1e-5f);
    engine.Frame(-1.0);
    EXPECT_EQ(engine.time().deltaTime, 0.0f);
}

TEST(Engine, ScreenAspectRatio) {
    engine::Engine engine;
    engine.screen().width = 1920;
    engine.screen().height = 1080;
    EXPECT_NEAR(engine.screen().aspectRatio(), 16.0f / 9, 1e-6f);
    engine.screen().height = 0;
    EXPECT_EQ(engine.screen().aspectRatio(), 0.0f);
}

TEST(Engine, SettingsWithoutAStoreIsAWiringFaultWithAClearMessage) {
    engine::Engine engine;
    try {
        engine.settings();
        FAIL() << "expected a logic_error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("SetSettingsStore"), std::string::npos);
    }
}

TEST(Engine, CurrentIsTheNewestLiveEngine) {
    EXPECT_EQ(engine::Engine::Current(), nullptr);
    engine::Engine outer;
    {
        engine::Engine inner;
        EXPECT_EQ(engine::Engine::Current(), &inner);
    }
    EXPECT_EQ(engine::Engine::Current(), &outer);
}

namespace shapes {
struct Circle {};
}  // namespace shapes

TEST(TypeName, DropsNamespaces) {
    EXPECT_EQ(engine::TypeName<shapes::Circle>(), "Circle");
    EXPECT_EQ(engine::TypeName<engine::Engine>(), "Engine");
}

}  // namespace
