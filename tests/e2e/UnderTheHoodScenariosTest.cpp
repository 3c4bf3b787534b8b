#include <gtest/gtest.h>

#include <string>

#include "AppRun.h"

namespace e2e {
namespace {

const Where kEntered{"scene", "UnderTheHoodScene"};
const Where kAlarmVoice{"clip", "Ch3_Final_DxVox_BX_What_what_what_what_is_that"};

TEST(UnderTheHoodScenarios, DockedGuardingTheToyMeetsAnIntruderAndIsUndockedAgain) {
    DataDir data;
    const AppRun run = RunScenario("under_the_hood.jsonl", data.Path());
    // The scenario itself waits for the docked icon, the alarm icon and the undocked icon.
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(
        run.trace.HasInOrder({kEntered,
                              {"clip", "SFX_RoboBackgroundLoop"},
                              {"shown", "instructions"},
                              {"hidden", "instructions"},
                              {"clip", "Ch3_Final_DxVox_BX_Squeaky_wheel_I_have_a_squeaky_wheel"},
                              {"clip", "SFX_Select"},
                              {"tx", "09 01"},
                              {"rx", "08 03 01"},
                              kAlarmVoice,
                              {"tx", "09 00"},
                              {"clip", "SFX_Back"},
                              {"scene", "MainMenuScene"}}))
        << run.Dump();

    // The panel polls the button state and the three modes, and no keep-alive goes out.
    const std::size_t entered = run.trace.IndexOf(kEntered);
    const std::size_t left = run.trace.IndexOf({"clip", "SFX_Back"}, entered);
    ASSERT_NE(left, Trace::npos);
    EXPECT_TRUE(run.trace.HasInOrder(
        {kEntered, {"tx", "03"}, {"tx", "08 01"}, {"tx", "08 02"}, {"tx", "08 03"}}));
    for (std::size_t line = entered; line < left; ++line)
        EXPECT_FALSE(run.trace.Holds(line, {"tx", "50 8D"})) << run.trace.Text(line);

    // One voice line for the alarm, 2 s after the toy reported it sounding.
    EXPECT_EQ(run.trace.Count(kAlarmVoice), 1);
    const std::size_t sounding = run.trace.IndexOf(Where("rx", "24 01"), entered);
    const std::size_t voice = run.trace.IndexOf(kAlarmVoice, entered);
    ASSERT_NE(sounding, Trace::npos) << run.Dump();
    ASSERT_NE(voice, Trace::npos);
    EXPECT_NEAR(run.trace.TimeAt(voice) - run.trace.TimeAt(sounding), 2.0, 0.05);

    // The main menu 1.2 s after the back button, keep-alives again after it.
    const std::size_t menu = run.trace.IndexOf({"scene", "LoadingScene"}, left);
    ASSERT_NE(menu, Trace::npos);
    EXPECT_NEAR(run.trace.TimeAt(menu) - run.trace.TimeAt(left), 1.2, 0.05);
    EXPECT_NE(run.trace.IndexOf({"tx", "50 8D"}, left), Trace::npos);
}

TEST(UnderTheHoodScenarios, AFullBatteryWithAQuietWheelGreetsWithTheChargedLine) {
    DataDir data;
    const AppRun run = RunScenario("under_the_hood_charged.jsonl", data.Path());
    ASSERT_EQ(run.status, 0) << run.Dump();
    EXPECT_TRUE(run.trace.HasInOrder({kEntered,
                                      {"hidden", "instructions"},
                                      {"clip", "Ch3_Final_DxVox_BX_Ba_battery_charged"},
                                      {"clip", "SFX_Back"},
                                      {"scene", "MainMenuScene"}}))
        << run.Dump();
    EXPECT_EQ(run.trace.Count({"clip", "Ch3_Final_DxVox_BX_Squeaky_wheel_I_have_a_squeaky_wheel"}),
              0);
}

}  // namespace
}  // namespace e2e
