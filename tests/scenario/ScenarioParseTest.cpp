#include <gtest/gtest.h>

#include "scenario/Scenario.h"

namespace {

using kelvan::scenario::ParseError;
using kelvan::scenario::ParseScenario;
using kelvan::scenario::Step;

std::vector<Step> Steps(std::string_view text) {
    auto result = ParseScenario(text);
    if (auto* e = std::get_if<ParseError>(&result))
        ADD_FAILURE() << "line " << e->line << ": " << e->message;
    return std::holds_alternative<std::vector<Step>>(result) ? std::get<std::vector<Step>>(result)
                                                             : std::vector<Step>{};
}

TEST(ScenarioParse, ReadsEveryKindOfStepWithItsLineNumber) {
    const auto steps = Steps(R"({"wait": 2.5}
{"until": "shown", "object": "toyConnectedPopup", "timeout": 12}

{"until": "scene", "scene": "MainMenuScene"}
{"until": "tx", "hex": "17 01 C2 00", "timeout": 10}
{"click": "Canvas/PlayWithoutToy"}
{"back": true}
{"joystick": [0.5, -1]}
{"joystick": null}
{"focus": false}
{"permission": "deny_forever"}
{"bluetooth": false}
{"toy": "ball", "at": [1.5, 2]}
{"toy": "battery", "level": 12}
{"toy": "press_button"}
{"faults": {"drop": 0.2, "disconnect_every": 30}}
)");
    ASSERT_EQ(steps.size(), 15u);
    EXPECT_EQ(steps[0].kind, Step::Kind::Wait);
    EXPECT_DOUBLE_EQ(steps[0].seconds, 2.5);
    EXPECT_EQ(steps[1].kind, Step::Kind::UntilShown);
    EXPECT_EQ(steps[1].target, "toyConnectedPopup");
    EXPECT_DOUBLE_EQ(steps[1].timeout, 12);
    EXPECT_EQ(steps[2].line, 4) << "blank lines still count";
    EXPECT_DOUBLE_EQ(steps[2].timeout, 30) << "the default timeout";
    EXPECT_EQ(steps[3].packet, (std::vector<std::uint8_t>{0x17, 0x01, 0xC2, 0x00}));
    EXPECT_EQ(steps[4].target, "Canvas/PlayWithoutToy");
    EXPECT_EQ(steps[5].kind, Step::Kind::Back);
    ASSERT_TRUE(steps[6].stick);
    EXPECT_FLOAT_EQ((*steps[6].stick)[1], -1.0f);
    EXPECT_FALSE(steps[7].stick);
    EXPECT_FALSE(steps[8].flag);
    EXPECT_EQ(steps[9].target, "deny_forever");
    EXPECT_EQ(steps[10].kind, Step::Kind::Bluetooth);
    EXPECT_DOUBLE_EQ(steps[11].at[0], 1.5);
    EXPECT_EQ(steps[12].level, 12);
    EXPECT_EQ(steps[13].target, "press_button");
    EXPECT_DOUBLE_EQ(steps[14].faults.drop, 0.2);
    EXPECT_DOUBLE_EQ(steps[14].faults.disconnectEvery, 30);
}

TEST(ScenarioParse, AnObstacleStepNamesThePieceAndWhereItGoes) {
    const auto steps = Steps(R"({"toy": "obstacle", "index": 1, "at": [2.5, 0.75]})");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, Step::Kind::Toy);
    EXPECT_EQ(steps[0].target, "obstacle");
    EXPECT_EQ(steps[0].level, 1);
    EXPECT_DOUBLE_EQ(steps[0].at[0], 2.5);
    EXPECT_DOUBLE_EQ(steps[0].at[1], 0.75);
}

TEST(ScenarioParse, AHoverStepNamesTheObjectTheMouseRestsOn) {
    const auto steps = Steps(R"({"hover": "OnBackButtonClicked"})");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, Step::Kind::Hover);
    EXPECT_EQ(steps[0].target, "OnBackButtonClicked");
    for (const char* bad : {R"({"hover": ""})", R"({"hover": "x", "notches": 1})"})
        EXPECT_TRUE(std::holds_alternative<ParseError>(ParseScenario(bad))) << bad;
}

TEST(ScenarioParse, MalformedLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* line;
        const char* fragment;
    };
    for (const Case& c : {
             Case{R"({"wait": "long"})", "must be a number"},
             Case{R"({"wait": -1})", "between"},
             Case{R"({"until": "sometime", "object": "x"})", "\"until\" must be"},
             Case{R"({"until": "shown"})", "\"object\" is missing"},
             Case{R"({"until": "tx", "hex": "zz"})", "no hexadecimal digits"},
             Case{R"({"click": ""})", "non-empty"},
             Case{R"({"joystick": [2, 0]})", "between -1 and 1"},
             Case{R"({"permission": "maybe"})", "grant, deny or deny_forever"},
             Case{R"({"toy": "fly"})", "unknown toy action"},
             Case{R"({"toy": "ball", "at": [1]})", "[X, Y]"},
             Case{R"({"toy": "obstacle", "at": [1, 2]})", "\"index\" is missing"},
             Case{R"({"toy": "obstacle", "index": 0.5, "at": [1, 2]})", "whole number"},
             Case{R"({"toy": "obstacle", "index": 1})", "[X, Y]"},
             Case{R"({"faults": {"drop": 2}})", "between"},
             Case{R"({"dance": true})", "unknown step"},
             Case{R"({"wait": 1, "extra": 2})", "unknown key \"extra\""},
             Case{R"([1, 2])", "JSON object"},
             Case{R"({"wait": 1)", "not valid JSON"},
         }) {
        auto result = ParseScenario(std::string("{\"wait\": 1}\n") + c.line + "\n{\"wait\": 1}\n");
        ASSERT_TRUE(std::holds_alternative<ParseError>(result)) << c.line;
        const auto& e = std::get<ParseError>(result);
        EXPECT_EQ(e.line, 2) << c.line;
        EXPECT_NE(e.message.find(c.fragment), std::string::npos) << c.line << " → " << e.message;
    }
}

TEST(ScenarioParse, AFaultStepCanLeaveConnectionsUnanswered) {
    const auto steps = Steps(R"({"faults": {"connect_fail": 0.75}}
{"faults": {"drop": 0.1}}
)");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_DOUBLE_EQ(steps[0].faults.connectFail, 0.75);
    EXPECT_DOUBLE_EQ(steps[1].faults.connectFail, 0) << "each step sets every rate";
}

TEST(ScenarioParse, FaultStepsReachWriteFailuresAndDelays) {
    const auto steps = Steps(
        R"({"faults": {"write_fail": 1, "delay": 0.5, "delay_seconds": 2, "truncate": 0.1}}
{"faults": {"delay": 0.25}}
{"faults": {}}
)");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_DOUBLE_EQ(steps[0].faults.writeFail, 1);
    EXPECT_DOUBLE_EQ(steps[0].faults.delay, 0.5);
    EXPECT_DOUBLE_EQ(steps[0].faults.delaySeconds, 2);
    EXPECT_DOUBLE_EQ(steps[0].faults.truncate, 0.1);
    EXPECT_DOUBLE_EQ(steps[1].faults.delaySeconds, 0.25) << "the toy's own delay by default";
    EXPECT_DOUBLE_EQ(steps[1].faults.writeFail, 0) << "each step sets every rate";
    EXPECT_DOUBLE_EQ(steps[2].faults.delay, 0) << "an empty one clears the air";
    for (const char* bad :
         {R"({"faults": {"write_fail": 1.5}})", R"({"faults": {"delay": -1}})",
          R"({"faults": {"delay_seconds": 61}})", R"({"faults": {"connect_fail": 2}})"}) {
        auto result = ParseScenario(bad);
        ASSERT_TRUE(std::holds_alternative<ParseError>(result)) << bad;
        EXPECT_NE(std::get<ParseError>(result).message.find("between"), std::string::npos)
            << std::get<ParseError>(result).message;
    }
}

TEST(ScenarioParse, AScenarioWithoutStepsIsMalformedAsAWhole) {
    for (const char* text : {"", "\n", "  \n\t\n\r\n"}) {
        auto result = ParseScenario(text);
        ASSERT_TRUE(std::holds_alternative<ParseError>(result)) << '"' << text << '"';
        EXPECT_EQ(std::get<ParseError>(result).line, 0);
        EXPECT_EQ(std::get<ParseError>(result).message, "the scenario holds no steps");
    }
}

TEST(ScenarioParse, ALineLongerThanAnyStepIsRefusedBeforeItIsRead) {
    const std::string longLine = "{\"click\": \"" + std::string(5000, 'x') + "\"}";
    auto result = ParseScenario("{\"wait\": 1}\n" + longLine + "\n");
    ASSERT_TRUE(std::holds_alternative<ParseError>(result));
    EXPECT_EQ(std::get<ParseError>(result).line, 2);
    EXPECT_EQ(std::get<ParseError>(result).message, "longer than 4096 bytes");
}

}  // namespace
