/*
 * Checks the lifetime rules of a plain, process-wide singleton through Registry. An instance is
 * either made on the first request or registered by constructing a Registry in user code, and the
 * latest one constructed is current. Because the registration outlasts a single test, the fixture
 * insists on an empty slot before the body and clears it afterwards. Object lifetimes are observed
 * through the use count of a shared pointer stored in the instance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/Singleton.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Log.h"

namespace {

using engine::LogLevel;
using Line = std::pair<LogLevel, std::string>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Registry : public Corvax::Utils::Singleton<Registry> {
  public:
    std::shared_ptr<int> held;  // lets a test see when this object ends
    // Starts at 0, so a changed value tells a kept instance from a freshly made one.
    int mark = 0;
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

const Line kAlreadyExists{LogLevel::Error, "Singleton already exists"};

// The instance is process-wide: every test starts and ends without one.
class SingletonTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes the test body be skipped, so a leftover instance cannot give
    // misleading results.
    void SetUp() override { ASSERT_FALSE(Registry::HasInstance()); }
    // Also runs after tests that leave no instance behind, so DestroyInstance has to accept an
    // empty slot. Local Registry objects of the body are already gone by then.
    void TearDown() override { Registry::DestroyInstance(); }

    engine::Engine engine;
    LogLines log;
};

TEST_F(SingletonTest, FirstRequestMakesOneInstanceAndKeepsIt) {
    Registry& first = Registry::instance();
    first.mark = 7;
    EXPECT_TRUE(Registry::HasInstance());
    EXPECT_EQ(&Registry::instance(), &first);
    EXPECT_EQ(Registry::instance().mark, 7);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(SingletonTest, AnObjectMadeByUserCodeBecomesTheInstanceQuietly) {
    Registry mine;
    EXPECT_TRUE(Registry::HasInstance());
    EXPECT_EQ(&Registry::instance(), &mine);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(SingletonTest, ASecondObjectReplacesTheInstanceAndIsReported) {
    auto firstAlive = std::make_shared<int>();
    Registry& first = Registry::instance();
    first.held = firstAlive;

    Registry second;
    EXPECT_EQ(&Registry::instance(), &second);
    // Two owners are the local pointer and the copy in `held`. A count of 1 would mean that the
    // replaced instance had been destroyed.
    EXPECT_EQ(firstAlive.use_count(), 2) << "the replaced instance must live on";
    EXPECT_THAT(log.lines, ElementsAre(kAlreadyExists));
}

TEST_F(SingletonTest, AnInstanceGoingAwayUnregistersItself) {
    { Registry mine; }
    EXPECT_FALSE(Registry::HasInstance());
}

TEST_F(SingletonTest, AReplacedObjectGoingAwayLeavesItsSuccessorRegistered) {
    auto first = std::make_unique<Registry>();
    Registry second;
    // The replaced object goes first. Its destructor must not clear a slot that now belongs to
    // `second`.
    first.reset();

    EXPECT_TRUE(Registry::HasInstance());
    EXPECT_EQ(&Registry::instance(), &second);
    EXPECT_THAT(log.lines, ElementsAre(kAlreadyExists));
}

TEST_F(SingletonTest, DestroyInstanceEndsTheMadeInstance) {
    auto alive = std::make_shared<int>();
    Registry::instance().held = alive;
    Registry::instance().mark = 7;

    Registry::DestroyInstance();
    EXPECT_FALSE(Registry::HasInstance());
    // Back to the local pointer alone, which proves the instance was really destroyed and not just
    // unregistered.
    EXPECT_EQ(alive.use_count(), 1);
    EXPECT_EQ(Registry::instance().mark, 0) << "a fresh instance is made after teardown";
}

// DestroyInstance empties the slot but does not end an object it did not make: `mine` keeps its
// mark of 7, while the next request makes a new instance with mark 0. That one arrives quietly
// since the slot is empty, and TearDown removes it.
TEST_F(SingletonTest, DestroyInstanceLeavesAUserMadeObjectToItsOwner) {
    Registry mine;
    mine.mark = 7;
    Registry::DestroyInstance();

    EXPECT_FALSE(Registry::HasInstance());
    EXPECT_EQ(mine.mark, 7);
    EXPECT_EQ(Registry::instance().mark, 0);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(SingletonTest, TheInstanceOutlivesTheEngine) {
    auto scoped = std::make_unique<engine::Engine>();
    Registry& made = Registry::instance();
    // Ends the engine that was created just before the instance, then brings up another one. The
    // address must stay the same through both steps.
    scoped.reset();
    engine::Engine another;
    EXPECT_EQ(&Registry::instance(), &made);
}

}  // namespace
