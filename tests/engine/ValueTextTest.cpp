#include "engine/ValueText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ValueText, BoolsReadTrueOrFalse) {
    EXPECT_EQ(engine::BoolText(true), "True");
    EXPECT_EQ(engine::BoolText(false), "False");
}

// A float keeps its own shortest text, not that of the double it would widen to.
TEST(ValueText, NumbersReadAsTheShortestTextOfTheirOwnType) {
    struct FloatCase {
        float value;
        const char* text;
    };
    for (const FloatCase& c : {FloatCase{0.0f, "0"}, FloatCase{1.0f, "1"}, FloatCase{0.25f, "0.25"},
                               FloatCase{0.1f, "0.1"}, FloatCase{-2.5f, "-2.5"},
                               FloatCase{1e20f, "1e+20"}, FloatCase{1.7777778f, "1.7777778"},
                               FloatCase{-std::numeric_limits<float>::max(), "-3.4028235e+38"}})
        EXPECT_EQ(engine::NumberText(c.value), c.text) << c.text;

    struct DoubleCase {
        double value;
        const char* text;
    };
    for (const DoubleCase& c :
         {DoubleCase{0.1, "0.1"}, DoubleCase{static_cast<double>(0.1f), "0.10000000149011612"},
          DoubleCase{23.999999999999996, "23.999999999999996"},
          DoubleCase{-std::numeric_limits<double>::denorm_min(), "-5e-324"},
          DoubleCase{-2.2250738585072014e-308, "-2.2250738585072014e-308"}})
        EXPECT_EQ(engine::NumberText(c.value), c.text) << c.text;
}

}  // namespace
