#include "core/CorvaxApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <ostream>
#include <string>

#include "core/BaseService.h"
#include "core/BaseUIService.h"
#include "core/ServiceRegistry.h"
#include "core/ageverification/IAgeVerificationUIService.h"
#include "core/analytics/IAnalyticsService.h"
#include "core/analytics/LocalyticService.h"
#include "tests/core/CoreTestSupport.h"

namespace application_test {

using namespace std::chrono;
using core_testing::LogLines;
using Corvax::Core::CorvaxApplication;
using Corvax::Core::DateTime;
using Corvax::Core::MakeDate;
using Corvax::Core::ServiceRegistry;
using Corvax::Core::Analytics::IAnalyticsService;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

DateTime At(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
    return *MakeDate(y, m, d) + hours{hh} + minutes{mm} + seconds{ss};
}

class CorvaxApplicationTest : public ::testing::Test {
  protected:
    CorvaxApplicationTest() { UseClock(); }

    CorvaxApplication& app() { return CorvaxApplication::instance(); }
    void UseClock() {
        app().SetClock([this] { return now; });
    }
    // As after a restart of the app: the process-wide objects are made again.
    void Restart() {
        CorvaxApplication::DestroyInstance();
        ServiceRegistry::DestroyInstance();
        UseClock();
        app().Initialize();
    }

    core_testing::CoreEngine core;
    DateTime now = At(2025, 6, 10, 10, 0, 0);
    LogLines log;
};

TEST_F(CorvaxApplicationTest, InitializingTwiceRegistersTheServicesOnce) {
    app().Initialize();
    app().Initialize();
    EXPECT_TRUE(app().IsInitilized());
    EXPECT_EQ(log.Count("Corvax application Initilize"), 1u);
    EXPECT_EQ(log.Count("Register Service : Corvax::Core::Analytics::LocalyticService"), 1u);
    EXPECT_EQ(log.Count("Service Created : Corvax::Core::Analytics::LocalyticService"), 1u);
    auto* analytics = ServiceRegistry::instance().GetService<IAnalyticsService>();
    EXPECT_NE(dynamic_cast<Corvax::Core::Analytics::LocalyticService*>(analytics), nullptr);
}

TEST_F(CorvaxApplicationTest, BeforeInitializeThereIsNoAgeAndNothingIsStored) {
    EXPECT_EQ(app().GetUserAge(), CorvaxApplication::INVALID_AGE);
    EXPECT_FALSE(app().IsMinAge());
    log.Clear();
    app().SetDateOfBirth(At(2000, 1, 1));
    app().SetLockOutTimer();
    EXPECT_FALSE(app().IsLockedOut());
    EXPECT_FALSE(core.settings->HasKey("APP_DATA_BDAY"));
    EXPECT_FALSE(core.settings->HasKey("APP_LOCKOUT_START"));
    ASSERT_EQ(log.lines().size(), 3u);
    for (const LogLines::Line& line : log.lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Error);
        EXPECT_THAT(line.text, ::testing::HasSubstr("call Initialize first"));
    }
}

TEST_F(CorvaxApplicationTest, InitializeRegistersAnalyticsThenTheAgeCheck) {
    app().Initialize();
    EXPECT_THAT(log.Containing("Register Service : "),
                ElementsAre("Register Service : Corvax::Core::Analytics::LocalyticService",
                            "Register Service : "
                            "Corvax::Core::AgeVerification::AgeVerifcationUIService"));
    EXPECT_NE(ServiceRegistry::instance()
                  .GetService<Corvax::Core::AgeVerification::IAgeVerificationUIService>(),
              nullptr);
}

TEST_F(CorvaxApplicationTest, AMissingBirthdayBecomesTheFirstOfJanuaryOfThisYear) {
    app().Initialize();
    log.Clear();
    EXPECT_EQ(app().GetUserAge(), 0);
    EXPECT_EQ(app().GetUserBirthDay(), At(2025, 1, 1));
    EXPECT_EQ(core.settings->GetString("APP_DATA_BDAY"), "01/01/2025 00:00:00");
    // The age-verification service is a UI service, not a plain one.
    EXPECT_THAT(log.Texts(),
                ElementsAre("Service is not a Base Service",
                            "Setting dateOfBirth to 01/01/2025 00:00:00", "Setting user age to 0"));
    log.Clear();
    EXPECT_EQ(app().GetUserAge(), 0);
    EXPECT_THAT(log.Texts(), IsEmpty()) << "only a missing birthday is stored on reading";
}

TEST_F(CorvaxApplicationTest, AnUnreadableStoredBirthdayReadsAsMissing) {
    core.settings->SetString("APP_DATA_BDAY", "the fifth of May");
    app().Initialize();
    EXPECT_EQ(app().GetUserAge(), 0);
    EXPECT_EQ(core.settings->GetString("APP_DATA_BDAY"), "01/01/2025 00:00:00");
}

TEST_F(CorvaxApplicationTest, ABirthdayStoredByAnEarlierRunGivesTheAge) {
    core.settings->SetString("APP_DATA_BDAY", "05/05/2010 00:00:00");
    app().Initialize();
    EXPECT_EQ(app().GetUserAge(), 15);
    EXPECT_TRUE(app().IsMinAge());
}

struct AgeCase {
    const char* name;
    DateTime birthday;
    DateTime today;
    int age;
    bool minAge;
};

void PrintTo(const AgeCase& c, std::ostream* os) {
    *os << c.name;
}

class UserAgeTest : public CorvaxApplicationTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(UserAgeTest, OnlyTheYearsCount) {
    now = GetParam().today;
    app().Initialize();
    app().SetDateOfBirth(GetParam().birthday);
    EXPECT_EQ(app().GetUserAge(), GetParam().age);
    EXPECT_EQ(app().IsMinAge(), GetParam().minAge);
    EXPECT_EQ(log.Count("Setting user age to " + std::to_string(GetParam().age)), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Birthdays, UserAgeTest,
    ::testing::Values(
        AgeCase{"BornLastNewYearsEveIsOneOnNewYearsDay", At(2024, 12, 31, 23, 59, 59),
                At(2025, 1, 1, 0, 0, 1), 1, false},
        AgeCase{"TwelveYearsAgoIsNotOldEnough", At(2013, 1, 1), At(2025, 12, 31, 23), 12, false},
        AgeCase{"ThirteenYearsAgoLateInTheYearIsOldEnough", At(2012, 12, 31), At(2025, 1, 1), 13,
                true},
        AgeCase{"BornLaterThisYearIsZero", At(2025, 11, 30), At(2025, 6, 1), 0, false},
        AgeCase{"BornInTheFutureHasANegativeAge", At(2027, 1, 1), At(2025, 6, 1), -2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CorvaxApplicationTest, SetUserAgeStoresTheFirstOfJanuaryOfTheBirthYear) {
    app().Initialize();
    app().SetUserAge(20);
    EXPECT_EQ(app().GetUserBirthDay(), At(2005, 1, 1));
    EXPECT_EQ(core.settings->GetString("APP_DATA_BDAY"), "01/01/2005 00:00:00");
    EXPECT_EQ(app().GetUserAge(), 20);
}

TEST_F(CorvaxApplicationTest, AnAgeNoDateCanGiveIsRefused) {
    app().Initialize();
    app().SetUserAge(20);
    log.Clear();
    app().SetUserAge(2025);   // year 0
    app().SetUserAge(-7975);  // year 10000
    app().SetUserAge(std::numeric_limits<int>::min());
    EXPECT_EQ(app().GetUserBirthDay(), At(2005, 1, 1));
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
}

TEST_F(CorvaxApplicationTest, ClearAgeMakesTheUserZeroToday) {
    app().Initialize();
    app().SetUserAge(30);
    app().ClearAge();
    EXPECT_EQ(app().GetUserBirthDay(), now);
    EXPECT_EQ(app().GetUserAge(), 0);
    EXPECT_EQ(core.settings->GetString("APP_DATA_BDAY"), "06/10/2025 10:00:00");
}

struct LockoutCase {
    const char* name;
    seconds sinceStart;
    bool lockedOut;
    int hoursLeft;
    const char* line;
};

void PrintTo(const LockoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LockoutTest : public CorvaxApplicationTest,
                    public ::testing::WithParamInterface<LockoutCase> {};

TEST_P(LockoutTest, LastsSixHoursCountedInWholeHoursLeft) {
    app().Initialize();
    const DateTime start = now;
    app().SetLockOutTimer();
    EXPECT_EQ(log.lines().back().text, "Setting lockoutStart to 06/10/2025 10:00:00");
    now = start + GetParam().sinceStart;
    log.Clear();
    EXPECT_EQ(app().IsLockedOut(), GetParam().lockedOut);
    EXPECT_EQ(app().GetLockoutTimeHours(), GetParam().hoursLeft);
    EXPECT_THAT(log.Texts(), ElementsAre(GetParam().line, "Lockout:06/10/2025 10:00:00"));
}

INSTANTIATE_TEST_SUITE_P(
    Elapsed, LockoutTest,
    ::testing::Values(
        LockoutCase{"AtOnce", seconds{0}, true, 6, "Lockout:0   b:True"},
        LockoutCase{"LateInTheFirstHour", minutes{59}, true, 6,
                    "Lockout:0.9833333333333333   b:True"},
        LockoutCase{"SecondHour", minutes{90}, true, 5, "Lockout:1.5   b:True"},
        LockoutCase{"LastHour", hours{5} + minutes{45}, true, 1, "Lockout:5.75   b:True"},
        LockoutCase{"SixHours", hours{6}, false, 100, "Lockout:6   b:False"},
        LockoutCase{"NextDay", hours{30}, false, 100, "Lockout:30   b:False"},
        LockoutCase{"ClockSetBack", -hours{2} - minutes{30}, true, 8, "Lockout:-2.5   b:True"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CorvaxApplicationTest, ClearLockOutEndsTheLockoutAndStoresTheMinimumDate) {
    app().Initialize();
    app().SetLockOutTimer();
    app().ClearLockOut();
    EXPECT_FALSE(app().IsLockedOut());
    EXPECT_EQ(app().GetLockoutTimeHours(), 100);
    EXPECT_EQ(core.settings->GetString("APP_LOCKOUT_START"), "01/01/0001 00:00:00");
}

TEST_F(CorvaxApplicationTest, ALockoutSurvivesARestart) {
    app().Initialize();
    app().SetLockOutTimer();
    now += hours{3};
    Restart();
    EXPECT_TRUE(app().IsLockedOut());
    EXPECT_EQ(app().GetLockoutTimeHours(), 3);
}

TEST_F(CorvaxApplicationTest, WithoutAnyLockoutTheUserIsNotLockedOut) {
    app().Initialize();
    EXPECT_FALSE(app().IsLockedOut());
    EXPECT_EQ(app().GetLockoutTimeHours(), 100);
}

// Stand-ins for a UI service and an age-locked plain service.
class IScreen {
  public:
    virtual ~IScreen() = default;
};

class Screen : public Corvax::Core::BaseUIService, public IScreen {};

class ILocked {
  public:
    virtual ~ILocked() = default;
};

class Locked : public Corvax::Core::BaseService, public ILocked {
  public:
    Locked() { _ageLocked = true; }
};

TEST_F(CorvaxApplicationTest, SettingTheDateOfBirthMakesEveryServiceRecheck) {
    app().Initialize();
    ServiceRegistry::instance().RegisterService<IScreen, Screen>("screen");
    ServiceRegistry::instance().RegisterService<ILocked, Locked>("locked");
    auto* locked = dynamic_cast<Locked*>(ServiceRegistry::instance().GetService<ILocked>());
    ASSERT_TRUE(locked && locked->IsAgeLocked());
    log.Clear();

    app().SetDateOfBirth(At(2010, 3, 4));
    EXPECT_FALSE(locked->IsAgeLocked());
    auto* analytics = dynamic_cast<Corvax::Core::BaseService*>(
        ServiceRegistry::instance().GetService<IAnalyticsService>());
    ASSERT_NE(analytics, nullptr);
    EXPECT_FALSE(analytics->IsAgeLocked());
    // Once for the age-verification service, once for the screen.
    EXPECT_THAT(
        log.Texts(),
        ElementsAre("Service is not a Base Service", "Service is not a Base Service",
                    "Setting dateOfBirth to 03/04/2010 00:00:00", "Setting user age to 15"));
    EXPECT_EQ(core.settings->GetString("APP_DATA_BDAY"), "03/04/2010 00:00:00");
}

TEST(CorvaxApplicationWithoutEngine, InitializeSaysAnEngineIsNeededAndDoesNothing) {
    core_testing::CoreSingletonsReset reset;
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    LogLines log;
    CorvaxApplication::instance().Initialize();
    EXPECT_FALSE(CorvaxApplication::instance().IsInitilized());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(ServiceRegistry::instance().GetService<IAnalyticsService>(), nullptr);
}

}  // namespace application_test
