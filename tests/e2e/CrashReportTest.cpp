#include "main/wiring/CrashReport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include "engine/Log.h"

namespace {

// The program dies either way; what matters is the exception-level line on the way out.
TEST(CrashReportDeathTest, AnUncaughtExceptionIsLoggedThenTheProgramAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::Debug::SetEcho(stderr, engine::LogLevel::Exception);
            kelvan::RunReportingCrashes([]() -> int { throw std::runtime_error("wheel off"); });
        },
        "Uncaught exception: wheel off");
}

TEST(CrashReportDeathTest, AFatalSignalIsLoggedThenEndsTheProgramAsTheSignalWould) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            engine::Debug::SetEcho(stderr, engine::LogLevel::Exception);
            kelvan::RunReportingCrashes([]() -> int {
                std::raise(SIGFPE);
                return 0;
            });
        },
        ::testing::KilledBySignal(SIGFPE), "Fatal signal 8");
}

TEST(CrashReportTest, AProgramThatEndsNormallyKeepsItsExitStatus) {
    EXPECT_EQ(kelvan::RunReportingCrashes([] { return 7; }), 7);
}

}  // namespace
