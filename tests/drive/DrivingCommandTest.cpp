#include <gtest/gtest.h>

#include "drive/DrivingCommand.h"

namespace {

namespace Drive = kelvan::DrivingCommand;

TEST(DrivingCommand, TranslatesTheAxesAsTheToyScalesThem) {
    struct Case {
        float axis;
        int direction;
        int speed;
        int turboSpeed;
    };
    for (const Case& c :
         {Case{1.0f, 100, 60, 100}, Case{0.5f, 33, 30, 50}, Case{0.26f, 1, 15, 26},
          Case{0.25f, 0, 15, 25}, Case{0.24f, 0, 14, 24}, Case{0.0f, 0, 0, 0},
          Case{-0.24f, 0, -14, -24}, Case{-0.26f, -1, -15, -26}, Case{-0.5f, -33, -30, -50},
          Case{-0.8f, -73, -48, -80}, Case{-0.9f, -86, -54, -80}, Case{-1.0f, -100, -60, -80}}) {
        EXPECT_EQ(Drive::Direction(c.axis), c.direction) << c.axis;
        EXPECT_EQ(Drive::Speed(c.axis, false), c.speed) << c.axis;
        EXPECT_EQ(Drive::Speed(c.axis, true), c.turboSpeed) << c.axis;
    }
}

TEST(DrivingCommand, AxesPastFullDeflectionCountAsFullDeflection) {
    for (const float axis : {1.5f, 300.0f}) {
        EXPECT_EQ(Drive::Direction(axis), 100) << axis;
        EXPECT_EQ(Drive::Direction(-axis), -100) << axis;
        EXPECT_EQ(Drive::Speed(axis, false), 60) << axis;
        EXPECT_EQ(Drive::Speed(-axis, false), -60) << axis;
        EXPECT_EQ(Drive::Speed(axis, true), 100) << axis;
        EXPECT_EQ(Drive::Speed(-axis, true), -80) << axis;
    }
}

}  // namespace
