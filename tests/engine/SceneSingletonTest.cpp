#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/SceneSingleton.h"

namespace {

using engine::LogLevel;
using Line = std::pair<LogLevel, std::string>;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;

class Keeper : public engine::SceneSingleton<Keeper> {};

class Fragile : public engine::SceneSingleton<Fragile> {
  public:
    Fragile() { throw std::runtime_error("cannot be made"); }
};

// Collects the device log lines written while it lives.
class LogLines {
  public:
    std::vector<Line> lines;

  private:
    engine::ScopedSubscription subscription_{
        engine::Debug::MessageReceived(),
        [this](LogLevel level, const std::string& text) { lines.emplace_back(level, text); }};
};

const Line kTempWarning{LogLevel::Warning, "No instance of Keeper, a temporary one is created."};

class SceneSingletonTest : public ::testing::Test {
  protected:
    Keeper& MakeKeeper(std::string name) {
        return engine.CreateObject(std::move(name)).AddComponent<Keeper>();
    }

    engine::Engine engine;
    LogLines log;
};

TEST_F(SceneSingletonTest, FirstRequestWithNoObjectMakesOneTemporaryInstance) {
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Temp Instance of Keeper");

    EXPECT_EQ(Keeper::Instance(), first);
    engine.StepFrames(1);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(engine.FindObjectsOfType<Keeper>(true).size(), 1u);
    EXPECT_THAT(log.lines, ElementsAre(kTempWarning));
}

TEST_F(SceneSingletonTest, AnObjectMadeBeforeTheFirstRequestIsTheInstance) {
    Keeper& keeper = MakeKeeper("Manager");
    EXPECT_EQ(Keeper::Instance(), &keeper);
    EXPECT_EQ(engine.FindObjectsOfType<Keeper>(true).size(), 1u);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(SceneSingletonTest, AnObjectBuiltWithASceneIsTheInstance) {
    engine.RegisterScene(
        "Menu", [](engine::Engine& e) { e.CreateObject("Manager").AddComponent<Keeper>(); });
    engine.LoadScene("Menu");
    engine.StepFrames(1);

    Keeper* instance = Keeper::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->gameObject().Path(), "Manager");
    EXPECT_EQ(instance->gameObject().scene().name(), "Menu");
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(SceneSingletonTest, TheFirstObjectMadeStaysTheInstanceAndTheSecondLivesOn) {
    Keeper& first = MakeKeeper("First");
    Keeper& second = MakeKeeper("Second");
    engine.StepFrames(2);

    EXPECT_EQ(Keeper::Instance(), &first);
    EXPECT_EQ(engine.Find("Second"), &second.gameObject());
    EXPECT_EQ(engine.Find("Second")->GetComponent<Keeper>(), &second);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(SceneSingletonTest, AnotherLiveObjectTakesOverWhenTheInstanceIsDestroyed) {
    Keeper& first = MakeKeeper("First");
    Keeper& second = MakeKeeper("Second");
    ASSERT_EQ(Keeper::Instance(), &first);
    engine.Destroy(first.gameObject());
    engine.StepFrames(1);

    EXPECT_EQ(Keeper::Instance(), &second);
    EXPECT_EQ(engine.FindObjectsOfType<Keeper>(true).size(), 1u);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(SceneSingletonTest, ADestroyedTemporaryInstanceIsRemadeOnTheNextRequest) {
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    engine.Destroy(first->gameObject());
    engine.StepFrames(1);

    Keeper* second = Keeper::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject().name(), "Temp Instance of Keeper");
    EXPECT_EQ(engine.FindObjectsOfType<Keeper>(true), std::vector<Keeper*>{second});
    EXPECT_THAT(log.lines, ElementsAre(kTempWarning, kTempWarning));
}

TEST_F(SceneSingletonTest, ATypeThatCannotBeMadeIsReportedAndLeavesNoObject) {
    EXPECT_EQ(Fragile::Instance(), nullptr);
    engine.StepFrames(1);

    EXPECT_THAT(engine.FindAll("Temp Instance of Fragile", true), IsEmpty());
    EXPECT_THAT(
        log.lines,
        ElementsAre(Pair(LogLevel::Warning, "No instance of Fragile, a temporary one is created."),
                    Pair(LogLevel::Error, "Problem during the creation of Fragile")));
}

TEST(SceneSingletonQuitting, AfterQuittingThereIsNoInstanceAndNothingIsMade) {
    for (const bool withObject : {false, true}) {
        SCOPED_TRACE(withObject ? "with an instance" : "without an instance");
        engine::Engine engine;
        if (withObject) engine.CreateObject("Manager").AddComponent<Keeper>();
        engine.Quit();
        LogLines log;

        EXPECT_EQ(Keeper::Instance(), nullptr);
        EXPECT_EQ(Keeper::Instance(), nullptr);
        engine.StepFrames(1);
        EXPECT_THAT(engine.FindAll("Temp Instance of Keeper", true), IsEmpty());
        EXPECT_EQ(engine.FindObjectsOfType<Keeper>(true).size(), withObject ? 1u : 0u);
        EXPECT_THAT(log.lines, IsEmpty());
    }
}

TEST(SceneSingletonEngines, EachEngineStartsWithoutAnInstance) {
    LogLines log;
    {
        engine::Engine earlier;
        ASSERT_NE(Keeper::Instance(), nullptr);
    }
    engine::Engine later;
    Keeper* instance = Keeper::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(&instance->engine(), &later);
    EXPECT_THAT(log.lines, ElementsAre(kTempWarning, kTempWarning));
}

TEST(SceneSingletonEngines, WithNoEngineThereIsNoInstanceAndAnErrorSaysSo) {
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    LogLines log;
    EXPECT_EQ(Keeper::Instance(), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, LogLevel::Error);
    EXPECT_THAT(log.lines[0].second, HasSubstr("Keeper"));
    EXPECT_THAT(log.lines[0].second, HasSubstr("an engine must exist"));
}

}  // namespace
