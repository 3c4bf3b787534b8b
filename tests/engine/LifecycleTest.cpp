#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/Engine.h"

using enginetest::Recorder;

namespace {

using Journal = std::vector<std::string>;

TEST(Lifecycle, HooksRunInOrderOverAnObjectsLife) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    engine::Engine engine;
    auto& object = engine.CreateObject("Thing");
    object.AddComponent<Recorder>(journal, "A");
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable"}));

    engine.StepFrames(2);
    object.SetActive(false);
    engine.StepFrames(1);
    object.SetActive(true);
    engine.Destroy(object);
    engine.StepFrames(1);

    EXPECT_EQ(journal,
              (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.Update",
                       "A.LateUpdate", "A.OnDisable", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(engine.Find("Thing"), nullptr);
}

TEST(Lifecycle, ComponentsOfAnInactiveObjectAwakeWhenItFirstActivates) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    engine::Engine engine;
    auto& parent = engine.CreateObject("Parent");
    parent.SetActive(false);
    auto& child = engine.CreateObject("Child", &parent);
    child.AddComponent<Recorder>(journal, "C");
    engine.StepFrames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"C.Awake", "C.OnEnable"}));
}

TEST(Lifecycle, DestroyingANeverActiveObjectSkipsOnDestroy) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    engine::Engine engine;
    auto& object = engine.CreateObject("Sleeper");
    object.SetActive(false);
    object.AddComponent<Recorder>(journal, "S");
    engine.Destroy(object);
    engine.StepFrames(1);
    EXPECT_TRUE(journal.empty());
}

TEST(Lifecycle, DisablingAComponentStopsItsUpdatesButNotItsObject) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    engine::Engine engine;
    auto& object = engine.CreateObject("Thing");
    auto& recorder = object.AddComponent<Recorder>(journal, "A");
    engine.StepFrames(1);
    journal.clear();
    recorder.SetEnabled(false);
    engine.StepFrames(2);
    EXPECT_EQ(journal, (Journal{"A.OnDisable"}));
    EXPECT_TRUE(object.activeInHierarchy());
}

TEST(Lifecycle, AComponentAddedDuringUpdateStartsNextFrame) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    engine::Engine engine;
    struct Spawner : engine::Component {
        Journal* journal = nullptr;
        bool done = false;
        void Update(float) override {
            if (done) return;
            done = true;
            gameObject().AddComponent<Recorder>(*journal, "New");
        }
    };
    auto& object = engine.CreateObject("Thing");
    object.AddComponent<Spawner>().journal = &journal;
    engine.StepFrames(1);
    EXPECT_EQ(journal, (Journal{"New.Awake", "New.OnEnable"}));
    engine.StepFrames(1);
    EXPECT_EQ(journal,
              (Journal{"New.Awake", "New.OnEnable", "New.Start", "New.Update", "New.LateUpdate"}));
}

TEST(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    Journal journal;
    engine::Engine engine;
    enginetest::LogCapture log;
    struct Thrower : engine::Component {
        void Update(float) override { throw std::runtime_error("boom"); }
    };
    engine.CreateObject("Bad").AddComponent<Thrower>();
    engine.CreateObject("Good").AddComponent<Recorder>(journal, "G");
    engine.StepFrames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "boom"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "G.Update"), journal.end());
}

TEST(Lifecycle, DestroyedObjectIsNotFoundOrUpdatedForTheRestOfTheFrame) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    engine::Engine engine;
    struct Killer : engine::Component {
        engine::GameObject* victim = nullptr;
        void Update(float) override {
            if (victim) engine().Destroy(*victim);
            victim = nullptr;
        }
    };
    auto& killer = engine.CreateObject("Killer").AddComponent<Killer>();
    auto& victim = engine.CreateObject("Victim");
    auto& recorder = victim.AddComponent<Recorder>(journal, "V");
    engine.StepFrames(1);
    journal.clear();
    killer.victim = &victim;
    auto weak = recorder.weak();
    engine.StepFrames(1);
    EXPECT_EQ(journal, (Journal{"V.OnDisable", "V.OnDestroy"}));
    EXPECT_FALSE(weak);
}

TEST(Lifecycle, FocusPauseAndQuitReachActiveComponents) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    engine::Engine engine;
    engine.CreateObject("Thing").AddComponent<Recorder>(journal, "A").recordFrames = false;
    auto& off = engine.CreateObject("Off");
    off.AddComponent<Recorder>(journal, "Off");
    off.SetActive(false);
    journal.clear();
    engine.SetFocus(false);
    engine.SetFocus(true);
    engine.SetPaused(true);
    engine.SetPaused(false);
    engine.Quit();
    engine.Quit();
    EXPECT_EQ(journal, (Journal{"A.NoFocus", "A.Focus", "A.Pause", "A.Resume", "A.Quit"}));
    EXPECT_TRUE(engine.isQuitting());
}

TEST(Objects, FindByNameByPathAndByType) {
    Journal journal;  // outlives the engine, whose teardown still writes to it
    engine::Engine engine;
    auto& canvas = engine.CreateObject("Canvas");
    auto& panel = engine.CreateObject("Panel", &canvas);
    auto& button = engine.CreateObject("Button", &panel);
    auto& other = engine.CreateObject("Button");
    button.AddComponent<Recorder>(journal, "B");

    EXPECT_EQ(engine.Find("Button"), &button);
    EXPECT_EQ(engine.Find("Panel/Button"), &button);
    EXPECT_EQ(engine.Find("/Canvas/Panel/Button"), &button);
    EXPECT_EQ(engine.Find("/Panel/Button"), nullptr);
    EXPECT_EQ(canvas.Find("Panel/Button"), &button);
    EXPECT_EQ(button.Path(), "Canvas/Panel/Button");
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), button.GetComponent<Recorder>());

    panel.SetActive(false);
    EXPECT_EQ(engine.Find("Button"), &other) << "inactive objects are not found by name";
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(engine.FindObjectOfType<Recorder>(true), nullptr);
    EXPECT_EQ(canvas.Find("Panel/Button"), &button) << "a child path finds inactive objects too";
}

TEST(Objects, ReparentingUpdatesActiveStateAndRefusesCycles) {
    engine::Engine engine;
    auto& a = engine.CreateObject("A");
    auto& b = engine.CreateObject("B", &a);
    auto& off = engine.CreateObject("Off");
    off.SetActive(false);
    b.SetParent(&off);
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_EQ(a.childCount(), 0u);
    off.SetParent(&b);  // would make a cycle
    EXPECT_EQ(off.parent(), nullptr);
    b.SetParent(nullptr);
    EXPECT_TRUE(b.activeInHierarchy());
}

}  // namespace
