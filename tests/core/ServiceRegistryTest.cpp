/*
 * Small services made for the purpose are registered, looked up by interface and signalled, and
 * the captured log shows what the registry did in which order. Registering makes the service at
 * once; CreateService is the second chance for one whose constructor threw. The helpers each
 * provoke one situation: two classes behind one interface, a constructor that fails a set number
 * of times, one that calls back into the registry, and a service without the common base. Most
 * checks clear the log after the setup, so that they see just the step under test.
 */
#include "core/ServiceRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/BaseService.h"
#include "core/BaseUIService.h"
#include "tests/core/CoreTestSupport.h"

namespace registry_test {

using core_testing::LogLines;
using Corvax::Core::BaseService;
using Corvax::Core::ServiceRegistry;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class IGreeter {
  public:
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

class IPanel {
  public:
    virtual ~IPanel() = default;
};

// Looked up but not registered by any test, to show what a lookup without a match returns.
class IUnregistered {
  public:
    virtual ~IUnregistered() = default;
};

// Logs its name when it checks its age lock, so the order of the checks shows in the log.
class Greeter : public BaseService, public IGreeter {
  public:
    std::string Greet() const override { return "hello"; }
    void CheckForAgeLock() override {
        // The base check runs first, so the line is logged after it has finished.
        BaseService::CheckForAgeLock();
        engine::Debug::Log("checked Greeter");
    }
};

// Second implementation of the same interface. Its different greeting tells which instance the
// registry serves.
class OtherGreeter : public BaseService, public IGreeter {
  public:
    std::string Greet() const override { return "other"; }
};

// Built on BaseUIService, and the registry reports it as not being a base service when it passes
// on the usage status.
class Panel : public Corvax::Core::BaseUIService, public IPanel {};

class ISecond {
  public:
    virtual ~ISecond() = default;
};

class Second : public BaseService, public ISecond {
  public:
    void CheckForAgeLock() override { engine::Debug::Log("checked Second"); }
};

// How many more times FlakyService refuses to be made, per engine.
struct FlakyBudget {
    int failuresLeft = 0;
};

class IFlaky {
  public:
    virtual ~IFlaky() = default;
};

class FlakyService : public BaseService, public IFlaky {
  public:
    FlakyService() {
        // A reference into data held by the engine, so the countdown is kept between attempts. A
        // test with a new engine starts again at 0, where nothing fails.
        int& left = engine::Engine::Current()->ClassWide<FlakyBudget>().failuresLeft;
        if (left > 0) {
            // Must come before the throw, which leaves the constructor. With a budget of 1 the
            // first attempt fails and the second succeeds.
            --left;
            throw std::runtime_error("not now");
        }
    }
};

// Looks another service up, and registers one more, while the registry makes it.
class IReentrant {
  public:
    // The virtual destructor makes the interface polymorphic, which the dynamic_cast back to the
    // concrete class needs.
    virtual ~IReentrant() = default;
};

class ReentrantService : public BaseService, public IReentrant {
  public:
    // Runs while the registry is still busy making this service, so the lookup must work in the
    // middle of a registration. IGreeter has to be registered earlier, or found would be null.
    ReentrantService() : found(ServiceRegistry::instance().GetService<IGreeter>()) {
        ServiceRegistry::instance().RegisterService<ISecond, Second>("second");
    }
    IGreeter* found;
};

class ServiceRegistryTest : public ::testing::Test {
  protected:
    // Tests use ids such as "greeter" again and again, so they rely on each new engine coming with
    // an empty registry.
    ServiceRegistry& registry() { return ServiceRegistry::instance(); }

    core_testing::CoreEngine core;
    LogLines log;
};

TEST_F(ServiceRegistryTest, RegisteringMakesTheServiceAtOnceAndLogsItsFullName) {
    registry().RegisterService<IGreeter, Greeter>("greeter");
    IGreeter* greeter = registry().GetService<IGreeter>();
    ASSERT_NE(greeter, nullptr);
    EXPECT_EQ(greeter->Greet(), "hello");
    EXPECT_THAT(log.Texts(), ElementsAre("Register Service : registry_test::Greeter",
                                         "Service Created : registry_test::Greeter"));
}

TEST_F(ServiceRegistryTest, AnInterfaceNeverRegisteredHasNoService) {
    registry().RegisterService<IGreeter, Greeter>("greeter");
    EXPECT_EQ(registry().GetService<IUnregistered>(), nullptr);
}

TEST_F(ServiceRegistryTest, ASecondRegistrationUnderAnIdThrowsAndKeepsTheFirst) {
    registry().RegisterService<IGreeter, Greeter>("greeter");
    log.Clear();
    try {
        registry().RegisterService<IGreeter, OtherGreeter>("greeter");
        // Without this the test would pass when nothing is thrown, because the checks in the
        // handler would be skipped.
        FAIL() << "a second registration under one id must throw";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "A service has already been registered with the id: greeter");
    }
    EXPECT_EQ(registry().GetService<IGreeter>()->Greet(), "hello");
    // The registration line is written before the id is found to be taken, and no line about
    // creation follows.
    EXPECT_THAT(log.Texts(), ElementsAre("Register Service : registry_test::OtherGreeter"));
}

TEST_F(ServiceRegistryTest, ASecondIdForAServedInterfaceFailsToAddItsInstance) {
    registry().RegisterService<IGreeter, Greeter>("greeter");
    log.Clear();
    // A new id, so nothing is thrown. The interface is already served, though, and the failure
    // shows up in the log instead.
    registry().RegisterService<IGreeter, OtherGreeter>("other greeter");
    EXPECT_EQ(registry().GetService<IGreeter>()->Greet(), "hello");
    EXPECT_THAT(log.Texts(), ElementsAre("Register Service : registry_test::OtherGreeter",
                                         "Failed to create service : registry_test::OtherGreeter"));

    // The id stays taken even though its service never lived.
    EXPECT_THROW((registry().RegisterService<IGreeter, OtherGreeter>("other greeter")),
                 std::logic_error);
    // And nothing can be made for it while the interface is served.
    log.Clear();
    // The id is known but its interface is taken, so the call changes nothing and logs nothing.
    registry().CreateService<OtherGreeter>("other greeter");
    EXPECT_EQ(registry().GetService<IGreeter>()->Greet(), "hello");
    EXPECT_THAT(log.Texts(), IsEmpty());
}

TEST_F(ServiceRegistryTest, CreateServiceMakesAServiceWhoseMakingFailedBefore) {
    core.engine.ClassWide<FlakyBudget>().failuresLeft = 1;
    // The constructor throws in here. The registry catches that, logs an error and keeps the id
    // registered, which is what lets CreateService try again.
    registry().RegisterService<IFlaky, FlakyService>("flaky");
    EXPECT_EQ(registry().GetService<IFlaky>(), nullptr);
    EXPECT_EQ(log.lines().back(),
              (LogLines::Line{engine::LogLevel::Error,
                              "Failed to create service : registry_test::FlakyService"}));

    registry().CreateService<FlakyService>("flaky");
    IFlaky* made = registry().GetService<IFlaky>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(log.lines().back().text, "Service Created : registry_test::FlakyService");

    // A live service is not made again.
    registry().CreateService<FlakyService>("flaky");
    // The same pointer as before, so references handed out earlier stay good.
    EXPECT_EQ(registry().GetService<IFlaky>(), made);
}

TEST_F(ServiceRegistryTest, CreateServiceIgnoresUnknownIdsAndOtherTypes) {
    // Leaves "flaky" registered but not made. The budget is then used up, so a wrongly accepted
    // call below would succeed and be noticed.
    core.engine.ClassWide<FlakyBudget>().failuresLeft = 1;
    registry().RegisterService<IFlaky, FlakyService>("flaky");
    log.Clear();
    registry().CreateService<FlakyService>("no such id");
    // The id exists, but it was registered for FlakyService; a different type is ignored without a
    // log line.
    registry().CreateService<Greeter>("flaky");
    EXPECT_EQ(registry().GetService<IFlaky>(), nullptr);
    EXPECT_EQ(registry().GetService<IGreeter>(), nullptr);
    EXPECT_THAT(log.Texts(), IsEmpty());
}

TEST_F(ServiceRegistryTest, AServiceMayUseTheRegistryWhileItIsBeingMade) {
    registry().RegisterService<IGreeter, Greeter>("greeter");
    registry().RegisterService<IReentrant, ReentrantService>("reentrant");
    auto* reentrant = dynamic_cast<ReentrantService*>(registry().GetService<IReentrant>());
    ASSERT_NE(reentrant, nullptr);
    EXPECT_EQ(reentrant->found, registry().GetService<IGreeter>());
    // The registration nested inside the constructor took effect as well.
    EXPECT_NE(registry().GetService<ISecond>(), nullptr);
}

TEST_F(ServiceRegistryTest, UsageStatusReachesServicesInRegistrationOrder) {
    registry().RegisterService<IGreeter, Greeter>("greeter");
    registry().RegisterService<IPanel, Panel>("panel");
    registry().RegisterService<ISecond, Second>("second");
    log.Clear();
    registry().SignalSystemUsageStatusToServices();
    // The panel's message stands between the other two, so a service without the base is reported
    // in its turn and the signal still reaches those after it.
    EXPECT_THAT(log.Texts(),
                ElementsAre("checked Greeter", "Service is not a Base Service", "checked Second"));
}

// Starts age-locked, to show the base check clearing it.
class ILocked {
  public:
    virtual ~ILocked() = default;
};

class Locked : public BaseService, public ILocked {
  public:
    Locked() { _ageLocked = true; }
};

TEST_F(ServiceRegistryTest, TheBaseAgeCheckClearsTheLock) {
    registry().RegisterService<ILocked, Locked>("locked");
    auto* locked = dynamic_cast<Locked*>(registry().GetService<ILocked>());
    ASSERT_NE(locked, nullptr);
    // Checks that registering did not clear the lock already; otherwise the final check would
    // prove nothing about the signal.
    ASSERT_TRUE(locked->IsAgeLocked());
    registry().SignalSystemUsageStatusToServices();
    EXPECT_FALSE(locked->IsAgeLocked());
}

}  // namespace registry_test
