#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "tests/sim/BallGameDriver.h"

namespace {

using namespace simtest;

// Where one game starts: the toy's pose and the ball, drawn from the seed.
struct GameStart {
    sim::Pose toy;
    sim::Vec2 ball;
};

bool NearFurniture(sim::Vec2 p, double clearance) {
    for (const sim::Obstacle& box : sim::DefaultFurniture()) {
        const sim::Vec2 closest{std::clamp(p.x, box.min.x, box.max.x),
                                std::clamp(p.y, box.min.y, box.max.y)};
        if (sim::Distance(p, closest) < clearance) return true;
    }
    return false;
}

// A spot on the open floor, this far from the walls and the furniture.
sim::Vec2 OpenSpot(std::mt19937& random, double clearance) {
    std::uniform_real_distribution<double> x(clearance, 4.0 - clearance);
    std::uniform_real_distribution<double> y(clearance, 3.0 - clearance);
    for (;;) {
        const sim::Vec2 p{x(random), y(random)};
        if (!NearFurniture(p, clearance)) return p;
    }
}

// The toy set down on the open floor, facing anywhere; the ball on the open floor at least a
// metre away, or in the gap behind the sofa.
GameStart SetupFor(std::uint32_t seed, bool hidden) {
    std::mt19937 random(seed);
    GameStart s;
    s.toy.position = OpenSpot(random, 0.35);
    s.toy.headingDegrees = std::uniform_real_distribution<double>(-180.0, 180.0)(random);
    const sim::Obstacle& sofa = sim::DefaultFurniture()[0];
    do {
        s.ball = hidden ? sim::Vec2{std::uniform_real_distribution<double>(
                                        sofa.min.x + 0.1, sofa.max.x - 0.1)(random),
                                    3.0 - sim::kBallRadius}
                        : OpenSpot(random, 0.25);
    } while (sim::Distance(s.ball, s.toy.position) < 1.0);
    return s;
}

struct Outcome {
    bool found = false;
    double seconds = 0;
    int chases = 0;
};

Outcome PlayFindTheBall(std::uint32_t seed, bool hidden) {
    sim::WorldSettings settings;
    settings.seed = seed;
    ToyHarness toy(settings);
    const GameStart s = SetupFor(seed, hidden);
    toy.control().PlaceToy(s.toy);
    toy.control().MoveBall(s.ball);
    BallGameApp app(toy);
    app.Start();
    const bool found = app.PlayFindTheBall();
    return {found, app.elapsed, app.chases};
}

constexpr std::uint32_t kGames = 20;

TEST(FindTheBall, TheSweepFindsABallInTheOpenForMostStartsWithinTheTwoMinutes) {
    int found = 0;
    double seconds = 0;
    for (std::uint32_t seed = 1; seed <= kGames; ++seed) {
        const Outcome o = PlayFindTheBall(seed, false);
        if (o.found) {
            ++found;
            seconds += o.seconds;
        }
    }
    std::printf("ball in the open: %d of %u found, in %.1f s on average\n", found, kGames,
                found ? seconds / found : 0.0);
    EXPECT_GE(found, 15);
}

TEST(FindTheBall, ABallBehindTheSofaIsSometimesNotFound) {
    int found = 0;
    for (std::uint32_t seed = 1; seed <= kGames; ++seed)
        found += PlayFindTheBall(seed, true).found ? 1 : 0;
    std::printf("ball behind the sofa: %d of %u found\n", found, kGames);
    EXPECT_LT(found, static_cast<int>(kGames));
}

// The person's answer: hot while the toy faces the ball, cold otherwise.
bool FacesTheBall(const sim::Room& room) {
    const sim::Vec2 toBall = room.ball() - room.toy().position;
    const double bearing =
        sim::WrapDegrees(sim::Degrees(std::atan2(toBall.y, toBall.x)) - room.toy().headingDegrees);
    return std::fabs(bearing) <= 30.0;
}

// Whether the game counts the ball found also depends on how the scene ends a chase that its
// prompt cuts short; what the toy must do is get there.
TEST(HotAndCold, AnsweringHotWhenTheToyFacesTheBallAndColdOtherwiseBringsItThere) {
    int found = 0;
    int reached = 0;
    int answers = 0;
    for (std::uint32_t seed = 1; seed <= kGames; ++seed) {
        sim::WorldSettings settings;
        settings.seed = seed;
        ToyHarness toy(settings);
        const GameStart s = SetupFor(seed, false);
        toy.control().PlaceToy(s.toy);
        toy.control().MoveBall(s.ball);
        BallGameApp app(toy);
        app.Start();
        double closest = toy.world.room().DistanceToBall();
        found += app.PlayHotAndCold([&] {
            closest = std::min(closest, toy.world.room().DistanceToBall());
            return FacesTheBall(toy.world.room());
        })
                     ? 1
                     : 0;
        closest = std::min(closest, toy.world.room().DistanceToBall());
        reached += closest <= sim::SpecialModes::kChaseReachMetres + 0.05 ? 1 : 0;
        answers += app.hotAnswers + app.coldAnswers;
    }
    std::printf("hot and cold: %d of %u reached the ball, %d counted found, %.1f answers each\n",
                reached, kGames, found, static_cast<double>(answers) / kGames);
    EXPECT_GE(reached, 15);
}

}  // namespace
