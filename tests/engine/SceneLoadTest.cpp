#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/Engine.h"

using enginetest::Recorder;

namespace {

using Journal = std::vector<std::string>;

struct SceneLoadTest : ::testing::Test {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    engine::Engine engine;

    void SetUp() override {
        for (const char* name : {"Menu", "Game", "Overlay"}) {
            engine.RegisterScene(name, [this, name](engine::Engine& e) {
                auto& root = e.CreateObject(std::string(name) + "Root");
                auto& child = e.CreateObject(std::string(name) + "Child", &root);
                child.AddComponent<Recorder>(journal, name).recordFrames = false;
                root.AddComponent<Recorder>(journal, std::string(name) + "Root").recordFrames =
                    false;
            });
        }
    }
};

TEST_F(SceneLoadTest, SingleLoadReplacesScenesAfterTheFrameAndAwakesTheWholeSceneAtOnce) {
    ASSERT_TRUE(engine.LoadScene("Menu"));
    EXPECT_EQ(engine.Find("MenuRoot"), nullptr) << "loads happen at the end of the frame";
    engine.StepFrames(1);
    ASSERT_NE(engine.Find("MenuRoot"), nullptr);
    // Both components exist before either wakes, so each can find the other in Awake.
    EXPECT_EQ(journal,
              (Journal{"MenuRoot.Awake", "MenuRoot.OnEnable", "Menu.Awake", "Menu.OnEnable"}));

    journal.clear();
    engine.LoadScene("Game");
    engine.StepFrames(1);
    EXPECT_EQ(engine.Find("MenuRoot"), nullptr);
    EXPECT_NE(engine.Find("GameRoot"), nullptr);
    EXPECT_EQ(engine.GetActiveScene()->name(), "Game");
    EXPECT_EQ(journal,
              (Journal{"Menu.Start", "MenuRoot.Start", "MenuRoot.OnDisable", "Menu.OnDisable",
                       "MenuRoot.OnDestroy", "Menu.OnDestroy", "GameRoot.Awake",
                       "GameRoot.OnEnable", "Game.Awake", "Game.OnEnable"}));
}

TEST_F(SceneLoadTest, AdditiveLoadKeepsTheOthers) {
    std::vector<std::string> loaded;
    (void)engine.sceneLoaded.Subscribe([&](const engine::Scene& s, engine::LoadSceneMode m) {
        loaded.push_back(s.name() + (m == engine::LoadSceneMode::Single ? ":single" : ":additive"));
    });
    engine.LoadScene("Menu");
    engine.LoadScene("Overlay", engine::LoadSceneMode::Additive);
    engine.StepFrames(1);
    EXPECT_NE(engine.Find("MenuRoot"), nullptr);
    EXPECT_NE(engine.Find("OverlayRoot"), nullptr);
    EXPECT_EQ(engine.LoadedScenes().size(), 2u);
    EXPECT_EQ(engine.GetActiveScene()->name(), "Menu");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu:single", "Overlay:additive"}));

    ASSERT_TRUE(engine.UnloadScene("Overlay"));
    engine.StepFrames(1);
    EXPECT_EQ(engine.Find("OverlayRoot"), nullptr);
    EXPECT_FALSE(engine.UnloadScene("Overlay"));
}

TEST_F(SceneLoadTest, BackgroundLoadStaysInactiveUntilAllowed) {
    engine.LoadScene("Menu");
    engine.StepFrames(1);
    auto op = engine.LoadSceneAsync("Game");
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    int completions = 0;
    auto id = op->completed.Subscribe([&] { ++completions; });
    engine.StepFrames(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(true)->gameObject().scene().name(), "Menu");
    EXPECT_EQ(engine.Find("GameRoot"), nullptr);
    EXPECT_NE(engine.Find("MenuRoot"), nullptr);

    op->allowSceneActivation = true;
    engine.StepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_NE(engine.Find("GameRoot"), nullptr);
    EXPECT_EQ(engine.Find("MenuRoot"), nullptr);
    op->completed.Unsubscribe(id);
}

TEST_F(SceneLoadTest, DontDestroyOnLoadObjectsSurviveSingleLoads) {
    engine.LoadScene("Menu");
    engine.StepFrames(1);
    auto& keeper = engine.CreateObject("Keeper");
    auto& child = engine.CreateObject("KeeperChild", &keeper);
    child.AddComponent<Recorder>(journal, "Keeper").recordFrames = false;
    engine.DontDestroyOnLoad(child);  // moves the whole root
    engine.LoadScene("Game");
    engine.StepFrames(1);
    engine.LoadScene("Menu");
    engine.StepFrames(1);
    EXPECT_EQ(engine.Find("Keeper/KeeperChild"), &child);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Keeper.OnDestroy"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Keeper.Awake"), 1);
    EXPECT_EQ(engine.LoadedScenes().size(), 1u);
}

TEST_F(SceneLoadTest, SceneWithoutBuilderIsLoggedAndIgnored) {
    engine.LoadScene("Menu");
    engine.StepFrames(1);
    enginetest::LogCapture log;
    EXPECT_FALSE(engine.LoadScene("NoSuchScene"));
    EXPECT_EQ(engine.LoadSceneAsync("NoSuchScene", engine::LoadSceneMode::Additive), nullptr);
    engine.StepFrames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Scene 'NoSuchScene' couldn't be loaded"));
    EXPECT_NE(engine.Find("MenuRoot"), nullptr);
    EXPECT_EQ(engine.GetActiveScene()->name(), "Menu");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Menu.OnDisable"), 0);
}

TEST_F(SceneLoadTest, ALoadAskedForWhileBuildingWaitsForTheNextFrame) {
    engine.RegisterScene("Chain", [](engine::Engine& e) {
        e.CreateObject("ChainRoot");
        e.LoadScene("Game");
    });
    engine.LoadScene("Chain");
    engine.StepFrames(1);
    EXPECT_NE(engine.Find("ChainRoot"), nullptr);
    engine.StepFrames(1);
    EXPECT_EQ(engine.Find("ChainRoot"), nullptr);
    EXPECT_NE(engine.Find("GameRoot"), nullptr);
}

}  // namespace
