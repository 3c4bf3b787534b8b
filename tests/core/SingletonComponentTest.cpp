/*
 * Checks the lifetime rules of a component singleton through Tracker, a component with nothing of
 * its own. An instance comes either from the first request or from a component added by hand, and
 * the latest one added takes the place of an earlier one. The fixture holds a live engine plus a
 * log collector, so a test can tell a quiet takeover from a reported one. The last two tests leave
 * the fixture out because they need control over when an engine exists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/utils/SingletonComponent.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Log.h"

namespace {

using engine::LogLevel;
using Line = std::pair<LogLevel, std::string>;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class Tracker : public Corvax::Utils::SingletonComponent<Tracker> {};

// Collects the device log lines written while it lives.
class LogLines {
  public:
    std::vector<Line> lines;

  private:
    // Declared after `lines` on purpose: members are built in order and destroyed in reverse, so
    // the callback has a live vector to write to for as long as the subscription exists.
    engine::ScopedSubscription subscription_{
        engine::Debug::MessageReceived(),
        [this](LogLevel level, const std::string& text) { lines.emplace_back(level, text); }};
};

const Line kAlreadyExists{LogLevel::Error, "Singleton already exists"};

class SingletonComponentTest : public ::testing::Test {
  protected:
    // Adds the component by hand, the route that competes with the object `instance()` would make
    // on request.
    Tracker& MakeTracker(std::string name) {
        return engine.CreateObject(std::move(name)).AddComponent<Tracker>();
    }

    engine::Engine engine;
    LogLines log;
};

TEST_F(SingletonComponentTest, FirstRequestMakesAnObjectNamedAfterTheType) {
    // Asking for the state must not create the instance, so this comes before the first request.
    EXPECT_FALSE(Tracker::HasInstance());
    Tracker* made = Tracker::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "Tracker");
    EXPECT_TRUE(Tracker::HasInstance());

    EXPECT_EQ(Tracker::instance(), made);
    // The instance must also survive a frame without being replaced or doubled.
    engine.StepFrames(1);
    EXPECT_EQ(Tracker::instance(), made);
    EXPECT_EQ(engine.FindObjectsOfType<Tracker>(true).size(), 1u);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(SingletonComponentTest, AnObjectMadeBeforeTheFirstRequestIsTheInstance) {
    Tracker& tracker = MakeTracker("Analytics");
    EXPECT_EQ(Tracker::instance(), &tracker);
    EXPECT_EQ(engine.FindObjectsOfType<Tracker>(true).size(), 1u);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(SingletonComponentTest, TheLastObjectMadeBecomesTheInstanceAndIsReported) {
    Tracker& first = MakeTracker("First");
    Tracker& second = MakeTracker("Second");
    engine.StepFrames(2);

    EXPECT_EQ(Tracker::instance(), &second);
    EXPECT_EQ(engine.Find("First"), &first.gameObject()) << "the replaced one is not destroyed";
    // Exactly one line for two objects: the first registers quietly, the second is reported, and
    // the two frames stepped add no repeat.
    EXPECT_THAT(log.lines, ElementsAre(kAlreadyExists));
}

TEST_F(SingletonComponentTest, AnObjectMadeAfterTheInstanceIsDestroyedTakesOverQuietly) {
    Tracker& first = MakeTracker("First");
    engine.Destroy(first.gameObject());
    // The check for a missing instance follows a full frame after Destroy, so the test does not
    // depend on the destruction being immediate.
    engine.StepFrames(1);
    EXPECT_FALSE(Tracker::HasInstance());

    Tracker& second = MakeTracker("Second");
    EXPECT_EQ(Tracker::instance(), &second);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST(SingletonComponentEngines, EachEngineStartsWithoutAnInstance) {
    {
        engine::Engine earlier;
        // Gives the first engine an instance, so that the check after its scope shows the
        // registration ending with that engine.
        ASSERT_NE(Tracker::instance(), nullptr);
    }
    engine::Engine later;
    EXPECT_FALSE(Tracker::HasInstance());
    Tracker* made = Tracker::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(&made->engine(), &later);
}

TEST(SingletonComponentEngines, WithNoEngineThereIsNoInstanceAndAnErrorSaysSo) {
    // The test has no fixture, so it first makes sure that no engine is current.
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    LogLines log;
    EXPECT_FALSE(Tracker::HasInstance());
    EXPECT_EQ(Tracker::instance(), nullptr);
    // One line for two calls: HasInstance and instance() together may log a single error.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, LogLevel::Error);
    EXPECT_THAT(log.lines[0].second, HasSubstr("Tracker"));
    EXPECT_THAT(log.lines[0].second, HasSubstr("an engine must exist"));
}

}  // namespace
