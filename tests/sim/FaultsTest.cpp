/*
 * Measures what the app receives when the simulated air loses, repeats, delays or cuts
 * notifications, fails writes or drops the link. Most tests go through RunWithFaults, which plays
 * the same short session and varies only the faults, the length and the seed. A clean run of two
 * seconds gives 21 notifications, one answer to opcode 34 and 20 infrared reports, and the other
 * counts are judged against that. The last two tests ask sim::Faults directly, without a world.
 */
#include "sim/Faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "tests/sim/CentralHarness.h"

namespace {

using namespace simtest;

constexpr std::uint8_t kInfrared = 5;

// What reached the app in a run with infrared reports switched on (10 notifications a second)
// under the given faults.
struct Delivery {
    // Here times[i] belongs to notifications[i], since the harness records both in one callback.
    std::vector<double> times;
    std::vector<std::vector<std::uint8_t>> notifications;
    std::vector<std::string> whats;
};

Delivery RunWithFaults(const sim::FaultSettings& faults, double seconds = 2.0,
                       std::uint32_t seed = 7) {
    sim::WorldSettings settings;
    settings.seed = seed;
    // In the toy's view, so the infrared reports keep coming.
    settings.room.ball = {2.0, 1.5};
    CentralHarness app(settings);
    app.ConnectToToy();
    // Faults come on only once the link is up, so that they can't spoil the setup, and before the
    // writes, so that the writes are subject to them as well.
    app.world->ConfigureFaults(faults);
    app.Write({34});
    app.Write({5, 1});
    // The extra 0.05 s is half a report interval and keeps the last report from falling right on
    // the end of the run.
    app.engine.StepSeconds(seconds + 0.05);
    Delivery delivery{{}, app.notifications, app.Whats()};
    for (const auto& e : app.events)
        if (e.what.rfind("notified ", 0) == 0) delivery.times.push_back(e.time);
    return delivery;
}

std::size_t Reports(const Delivery& d) {
    return static_cast<std::size_t>(std::count_if(d.notifications.begin(), d.notifications.end(),
                                                  [](const auto& n) { return n[0] == kInfrared; }));
}

TEST(FaultyAir, WithoutFaultsEveryNotificationArrives) {
    const Delivery d = RunWithFaults({});
    EXPECT_EQ(Reports(d), 20u);
    EXPECT_EQ(d.notifications.size(), 21u);
}

TEST(FaultyAir, DroppingWithCertaintyDeliversNothing) {
    sim::FaultSettings faults;
    faults.dropProbability = 1.0;
    EXPECT_TRUE(RunWithFaults(faults).notifications.empty());
}

TEST(FaultyAir, DroppingHalfDeliversSomeButNotAll) {
    sim::FaultSettings faults;
    faults.dropProbability = 0.5;
    // Five seconds make about 50 reports, so about 25 should arrive; the wide limits leave room
    // for the luck of the draw.
    const std::size_t reports = Reports(RunWithFaults(faults, 5.0));
    EXPECT_GT(reports, 10u);
    EXPECT_LT(reports, 40u);
}

TEST(FaultyAir, DuplicatingWithCertaintyDeliversEachNotificationTwiceInARow) {
    sim::FaultSettings faults;
    faults.duplicateProbability = 1.0;
    const Delivery d = RunWithFaults(faults);
    ASSERT_EQ(d.notifications.size(), 42u);
    for (std::size_t i = 0; i + 1 < d.notifications.size(); i += 2) {
        EXPECT_EQ(d.notifications[i], d.notifications[i + 1]);
        EXPECT_EQ(d.times[i], d.times[i + 1]);
    }
}

TEST(FaultyAir, DelayingMakesNotificationsLateButKeepsTheirOrder) {
    sim::FaultSettings faults;
    faults.delayProbability = 0.5;
    // Longer than three report intervals of 0.1 s, so a delayed report would be overtaken by those
    // behind it if the order were not kept.
    faults.delaySeconds = 0.35;
    const Delivery clean = RunWithFaults({});
    // Longer, so the last of the clean run's notifications have arrived too.
    const Delivery late = RunWithFaults(faults, 2.5);
    // std::equal and the loop below read the late run up to the clean run's length, so the late
    // run must be shown to be at least that long first.
    ASSERT_GE(late.notifications.size(), clean.notifications.size());
    ASSERT_TRUE(std::equal(clean.notifications.begin(), clean.notifications.end(),
                           late.notifications.begin()));
    double latest = 0.0;
    for (std::size_t i = 0; i < clean.times.size(); ++i) {
        EXPECT_GE(late.times[i], clean.times[i] - 1e-9);
        latest = std::max(latest, late.times[i] - clean.times[i]);
    }
    EXPECT_GT(latest, 0.3);
}

TEST(FaultyAir, TruncatingKeepsTheOpcodeAndLosesTheTail) {
    sim::FaultSettings faults;
    faults.truncateProbability = 1.0;
    const Delivery d = RunWithFaults(faults);
    ASSERT_EQ(d.notifications.size(), 21u);
    for (const auto& n : d.notifications) {
        ASSERT_FALSE(n.empty());
        if (n[0] == kInfrared) {
            EXPECT_LT(n.size(), 7u);
        }
    }
    EXPECT_EQ(d.notifications.front(), (std::vector<std::uint8_t>{34}));
}

TEST(FaultyAir, AFailedWriteIsReportedAndNeverReachesTheToy) {
    sim::FaultSettings faults;
    faults.writeFailureProbability = 1.0;
    const Delivery d = RunWithFaults(faults);
    EXPECT_EQ(d.whats, (std::vector<std::string>{"error Failed to write characteristic",
                                                 "error Failed to write characteristic"}));
    EXPECT_TRUE(d.notifications.empty());
}

TEST(FaultyAir, RandomDisconnectsDropTheLinkFromTimeToTime) {
    CentralHarness app;
    app.ConnectToToy();
    sim::FaultSettings faults;
    // The run lasts twelve times this mean, so a drop is all but certain, and as nothing
    // reconnects only one can be recorded.
    faults.meanSecondsBetweenDisconnects = 5.0;
    app.world->ConfigureFaults(faults);
    app.engine.StepSeconds(60.0);
    ASSERT_EQ(app.Whats(), (std::vector<std::string>{"disconnected " + kToy}));
    EXPECT_FALSE(app.world->toyLinkUp());
}

TEST(FaultsDeterminism, TheSameSeedGivesTheSameFaults) {
    auto delivered = [](std::uint32_t seed) {
        sim::FaultSettings faults;
        faults.dropProbability = 0.3;
        faults.duplicateProbability = 0.2;
        faults.truncateProbability = 0.2;
        // The texts hold each packet's bytes in order of arrival but not the times, so the seeds
        // are compared by content and order alone.
        return RunWithFaults(faults, 5.0, seed).whats;
    };
    EXPECT_EQ(delivered(11), delivered(11));
    EXPECT_NE(delivered(11), delivered(12));
}

TEST(FaultsSettings, ProbabilitiesAreKeptWithinZeroAndOne) {
    sim::Faults faults(1);
    sim::FaultSettings wild;
    wild.dropProbability = 7.0;
    wild.duplicateProbability = -1.0;
    wild.delaySeconds = -3.0;
    // A mean that is not a number counts as no disconnects at all, and NextDisconnectIn then gives
    // no value.
    wild.meanSecondsBetweenDisconnects = std::numeric_limits<double>::quiet_NaN();
    faults.Configure(wild);
    EXPECT_EQ(faults.settings().dropProbability, 1.0);
    EXPECT_EQ(faults.settings().duplicateProbability, 0.0);
    EXPECT_EQ(faults.settings().delaySeconds, 0.0);
    EXPECT_FALSE(faults.NextDisconnectIn().has_value());
}

TEST(FaultsSettings, AOneByteNotificationIsNeverTruncatedAway) {
    sim::Faults faults(3);
    sim::FaultSettings settings;
    settings.truncateProbability = 1.0;
    faults.Configure(settings);
    // A cut must leave at least one byte and take at least one, so a packet of one byte can't be
    // cut and a packet of two can only be cut to 1.
    EXPECT_FALSE(faults.Decide(1).truncatedTo.has_value());
    const auto fate = faults.Decide(2);
    ASSERT_TRUE(fate.truncatedTo.has_value());
    EXPECT_EQ(*fate.truncatedTo, 1u);
}

}  // namespace
