/*
 * Puts the simulation under strain and checks that it stays usable and consistent. One test floods
 * the toy with random packets, one passes invalid time steps, one compares a single long step with
 * many short ones, and the last runs the central for ten simulated minutes over a faulty link.
 * Seeds are fixed, and the checks look at what must hold afterwards, such as a position inside the
 * room or both ends agreeing on the link, rather than at exact traffic.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "tests/sim/CentralHarness.h"
#include "tests/sim/ToyHarness.h"

namespace {

using namespace simtest;

// Random packets of every length, from a fixed seed: known opcodes most of the time, so the
// toy's handlers see broken payloads and not only unknown opcodes.
Bytes RandomPacket(std::mt19937& random) {
    static constexpr std::uint8_t kOpcodes[] = {
        1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  14,  15,  16,  17,  18,  19,
        21, 23, 24, 32, 33, 34, 35, 36, 69, 80, 128, 129, 130, 131, 144, 145, 147, 149};
    // Length 0 comes up as well, which is why the lines below check the size before they touch
    // byte 0.
    Bytes packet(std::uniform_int_distribution<int>(0, 20)(random));
    for (auto& b : packet)
        b = static_cast<std::uint8_t>(random());
    // About three in four non-empty packets get a listed opcode; the others keep their random
    // first byte.
    if (!packet.empty() && random() % 4 != 0) packet[0] = kOpcodes[random() % std::size(kOpcodes)];
    // Power-down and factory reset would end the run early; they have tests of their own.
    if (packet.size() >= 2 && packet[0] == 80 && packet[1] == 145) packet[1] = 141;
    // 69 can come from the table or from the random byte, so this has to follow both. Its
    // replacement 70 is not in the table.
    if (!packet.empty() && packet[0] == 69) packet[0] = 70;
    return packet;
}

TEST(Robustness, TheToySurvivesAMinuteOfGarbageAndStillAnswers) {
    ToyHarness toy;
    toy.Connect();
    // The generator's numbers are fixed by the C++ standard but those of uniform_int_distribution
    // are not, so a failing run repeats with the same standard library and may differ with
    // another.
    std::mt19937 random(2024);
    // 3600 frames with 5 packets each make 18000 packets.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        for (int i = 0; i < 5; ++i)
            toy.Send(RandomPacket(random));
        toy.Run(ToyHarness::kFrame);
        // Garbage may leave the toy switched off or unlinked; both are restored within the frame,
        // or the remaining packets would test nothing.
        if (!toy.world.firmware().poweredOn()) toy.control().PowerOn();
        if (!toy.world.toyLinkUp()) toy.Connect();
    }
    toy.received.clear();
    toy.Send({34});
    toy.Run(0.1);
    EXPECT_EQ(toy.Messages(Op::INDICATE_BATTERY_LEVEL).size(), 1u);
    const auto& pose = toy.world.room().toy();
    EXPECT_GE(pose.position.x, 0.0);
    EXPECT_LE(pose.position.x, toy.world.room().width());
    EXPECT_GE(pose.position.y, 0.0);
    EXPECT_LE(pose.position.y, toy.world.room().height());
}

TEST(Robustness, StrangeStepsAreIgnored) {
    ToyHarness toy;
    toy.Connect();
    const double before = toy.world.now();
    toy.world.Step(0.0);
    toy.world.Step(-1.0);
    toy.world.Step(std::numeric_limits<double>::quiet_NaN());
    toy.world.Step(std::numeric_limits<double>::infinity());
    // Exact equality is meant: a rejected step must not move the clock at all, and a single NaN or
    // infinity added to it would stay there for good.
    EXPECT_EQ(toy.world.now(), before);
}

TEST(Robustness, OneLongStepDoesWhatManyShortOnesDo) {
    struct Outcome {
        sim::Pose pose;
        std::size_t infraredReports;
        std::vector<sim::TimedPacket> ends;
    };
    // Gives the toy the same commands both times: an arc, infrared reports and sequence 194. Only
    // the way the four seconds are cut up differs.
    auto afterFourSeconds = [](bool oneStep) {
        ToyHarness toy;
        toy.Connect();
        toy.Send({80, 141});
        toy.Send({131, 40, 0, 0, 0, 20});
        toy.Send({5, 1});
        toy.Send({23, 1, 194, 0});
        if (oneStep)
            toy.world.Step(4.0);
        else
            toy.Run(4.0);
        toy.Collect();
        return Outcome{toy.world.room().toy(), toy.Messages(Op::INDICATE_IR_STATE).size(),
                       toy.Messages(Op::SEQUENCE_HAS_ENDED)};
    };
    const Outcome once = afterFourSeconds(true);
    const Outcome often = afterFourSeconds(false);
    EXPECT_NEAR(once.pose.position.x, often.pose.position.x, 1e-6);
    EXPECT_NEAR(once.pose.position.y, often.pose.position.y, 1e-6);
    EXPECT_NEAR(once.pose.headingDegrees, often.pose.headingDegrees, 1e-6);
    EXPECT_EQ(once.infraredReports, often.infraredReports);
    ASSERT_EQ(once.ends.size(), 1u);
    ASSERT_EQ(often.ends.size(), 1u);
    // Even within one 4 s step the end report has to carry the moment it was due, not the end of
    // the step.
    EXPECT_NEAR(once.ends[0].time, often.ends[0].time, 1e-9);
}

// Ten minutes of a busy app over bad air, through the central, on the engine's clock.
TEST(Robustness, TenMinutesOfFaultyAirKeepTheCentralConsistent) {
    sim::WorldSettings settings;
    settings.seed = 99;
    settings.faults.dropProbability = 0.2;
    settings.faults.duplicateProbability = 0.05;
    settings.faults.delayProbability = 0.05;
    settings.faults.truncateProbability = 0.05;
    settings.faults.writeFailureProbability = 0.05;
    settings.faults.meanSecondsBetweenDisconnects = 30.0;
    CentralHarness app(settings);
    int drops = 0;
    int reconnects = 0;
    for (int second = 0; second < 600; ++second) {
        // The link is looked at once a second, so the first connection is made here too and counts
        // as a reconnect.
        if (!app.central->connectedAddress()) {
            ++reconnects;
            app.ConnectToToy();
        }
        app.Write({80, 141});
        app.Write({5, 1});
        app.Write({131, 30, 0, 0, 0, 10});
        // The ids run from 0 to 200 and start again: second 201 sends 0. An id of 201 would be
        // outside the catalogue.
        app.Write({23, 1, static_cast<std::uint8_t>(second % 201), 0});
        app.engine.StepSeconds(1.0);
        for (const auto& e : app.events)
            if (e.what == "disconnected " + kToy) ++drops;
        // Without this a drop would be counted again in each later second.
        app.events.clear();
    }
    // With a mean of 30 s between drops, 600 s give about 20; asking for more than 5 leaves plenty
    // of room for chance.
    EXPECT_GT(drops, 5);
    // Each drop needs a connection before it, and the first connection is in the count, so a last
    // drop left unanswered at the end does not break this.
    EXPECT_GE(reconnects, drops);
    EXPECT_EQ(app.world->toyLinkUp(), app.central->connectedAddress().has_value());
}

}  // namespace
