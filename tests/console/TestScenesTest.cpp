/*
 * Opens the console's test scenes with the virtual toy connected, works their buttons and sliders,
 * and compares the labels with the bytes written to the link and with the toy's answers. The
 * fixture registers the scene builders and connects the toy; Open then loads one scene and hands
 * out its controller. Tests that check writes set a Mark before the action and read the writes
 * after it as hexadecimal text, in which play commands begin with 17 and driving commands with 83.
 * Answers from the toy need engine time, so those tests step the engine before they read a label.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "ConsoleFixture.h"
#include "console/ConsoleSlider.h"
#include "console/PIDConfigController.h"
#include "console/RemoteControlController.h"
#include "console/SequenceMenuController.h"
#include "console/SpecialCommandsController.h"
#include "console/TestScenes.h"
#include "protocol/Commands.h"
#include "protocol/HLS.h"
#include "protocol/SequenceTimes.h"

namespace consoletest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace Commands = kelvan::Commands;

// Gives a packet the same spelling as the entries of WritesSince, so the two can be compared as
// text.
std::string Hex(const kelvan::Packet& packet) {
    return kelvan::FormatHexBytes(packet.span());
}

// Each test scene with the virtual toy connected.
struct TestScene : ConsoleFixture {
    // The scenes have to be registered before Open can load them by name. The toy gets half a
    // second to connect before the first scene is opened.
    TestScene() {
        engine.RegisterScene(std::string(kelvan::SceneNames::SequenceMenuScene),
                             &kelvan::BuildSequenceMenuScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::RemoteControlScene),
                             &kelvan::BuildRemoteControlScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::PIDConfigScene),
                             &kelvan::BuildPIDConfigScene);
        engine.RegisterScene(std::string(kelvan::SceneNames::SpecialCommandsScene),
                             &kelvan::BuildSpecialCommandsScene);
        ConnectToy();
        engine.StepSeconds(0.5);
    }
    template <typename T>
    T& Open(std::string_view scene) {
        engine.LoadScene(scene);
        engine.StepFrames(2);
        T* controller = engine.FindObjectOfType<T>();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
};

TEST_F(TestScene, EverySequenceIsListedOncePageByPageWithItsTwoDurations) {
    auto& menu = Open<kelvan::SequenceMenuController>(kelvan::SceneNames::SequenceMenuScene);
    // A set drops repeats, so a size of HLS_COUNT at the end means that many different sequences
    // were met.
    std::set<std::uint8_t> seen;
    for (int page = 0; page < menu.PageCount(); ++page) {
        // A row may hold no sequence, in which case SequenceAt gives an empty optional and the row
        // is passed over.
        for (int row = 0; row < kelvan::SequenceMenuController::ROWS_PER_PAGE; ++row)
            if (const auto id = menu.SequenceAt(row)) seen.insert(*id);
        // Next is pressed once per page, also on the last one, so the loop ends back on page 0.
        ASSERT_TRUE(ui.Click("OnNextPageButtonClicked"));
    }
    EXPECT_EQ(seen.size(), kelvan::HLS_COUNT);
    EXPECT_EQ(menu.page, 0) << "the pages wrap around";
    EXPECT_EQ(kelvan::SequenceMenuController::RowText(4),
              "4  e_HLS_BabbleBack_01   3.56 s / audio 2.76 s");
    // The label counts pages from 1 while the menu's own page starts at 0.
    EXPECT_EQ(Shown("pageText"), "1 / " + std::to_string(menu.PageCount()));
}

TEST_F(TestScene, APlayedSequenceReportsItsMeasuredTimeNextToTheTables) {
    Open<kelvan::SequenceMenuController>(kelvan::SceneNames::SequenceMenuScene);
    const std::size_t mark = Mark();
    ASSERT_TRUE(ui.Click("OnSequenceRowClicked_4"));
    // The third byte is the sequence's id: row 4 of the first page holds sequence 4.
    EXPECT_THAT(WritesSince(mark), Contains("17 01 04 00"));
    EXPECT_THAT(Shown("sequenceReport"), HasSubstr("Playing e_HLS_BabbleBack_01"));
    // The table gives 3.56 seconds, so the engine runs for 4.06 and the end has been reported by
    // then.
    engine.StepSeconds(kelvan::SequenceTimes::GetTotalDuration(4) + 0.5);
    // The text stops after the first decimal, so any measured time from 3.50 to 3.59 passes; the
    // exact figure may depend on the frames.
    EXPECT_THAT(Shown("sequenceReport"), HasSubstr("e_HLS_BabbleBack_01 ended after 3.5"));
    EXPECT_THAT(Shown("sequenceReport"), HasSubstr("(table 3.56 s)"));
    EXPECT_THAT(link->LogString(), HasSubstr("Sequence: e_HLS_BabbleBack_01 ended after"));
}

TEST_F(TestScene, TheRemoteSendsChangesAtMostEveryFiftyMillisecondsAndShowsTheToysReport) {
    auto& remote = Open<kelvan::RemoteControlController>(kelvan::SceneNames::RemoteControlScene);
    std::size_t mark = Mark();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ui.Click("OnSpeedUpButtonClicked"));
    engine.StepFrames(1);
    // Keeps only the driving commands, so other traffic to the toy does not disturb the counts.
    auto driving = [&](std::size_t from) {
        std::vector<std::string> out;
        for (const std::string& w : WritesSince(from))
            if (w.starts_with("83 ")) out.push_back(w);
        return out;
    };
    // Each press adds 16, so three give 48, which is the hexadecimal 30 in the command below.
    EXPECT_EQ(remote.speed, 48);
    // Three presses within a few frames: at most one command per 50 ms, the last value last.
    engine.StepSeconds(0.2);
    const auto sent = driving(mark);
    ASSERT_FALSE(sent.empty());
    EXPECT_LE(sent.size(), 3u);
    EXPECT_EQ(sent.back(), "83 30 00 00 00 00");
    mark = Mark();
    engine.StepSeconds(0.5);
    EXPECT_TRUE(driving(mark).empty()) << "nothing while the values stay";
    EXPECT_THAT(Shown("reportedText"), HasSubstr("speed 48"));
    // Steps stop at the ends of a signed byte: 120 + 16 would be 136 and becomes 127, and -120 -
    // 16 would be -136 and becomes -128.
    EXPECT_EQ(kelvan::RemoteControlController::Stepped(120, 16), 127);
    EXPECT_EQ(kelvan::RemoteControlController::Stepped(-120, -16), -128);

    mark = Mark();
    // The Send button writes at once, without a frame in between and although the speed has not
    // changed.
    ASSERT_TRUE(ui.Click("OnSendSpeedButtonClicked"));
    EXPECT_THAT(WritesSince(mark), Contains(Hex(Commands::SetRCDrivingSpeed(48))));
    ASSERT_TRUE(ui.Click("OnBackButtonClicked"));
    EXPECT_THAT(WritesSince(mark), Contains("83 00 00 00 00 00")) << "the toy stops on leaving";
}

TEST_F(TestScene, TheSlidersSetTheValueUnderTheFingerAndTheStepsMoveTheirKnobs) {
    auto& remote = Open<kelvan::RemoteControlController>(kelvan::SceneNames::RemoteControlScene);
    kelvan::ConsoleSlider& slider = *remote.speedSlider.get();
    const std::size_t mark = Mark();
    engine.input().PointerDown(slider.ScreenPointFor(64));
    engine.StepFrames(2);
    // One unit of tolerance covers the way from a value to a screen point and back.
    EXPECT_NEAR(remote.speed, 64, 1);
    engine.input().PointerMove(slider.ScreenPointFor(-100));
    engine.StepFrames(2);
    // -300 lies beyond the end of the track, so the finger leaves the slider while still dragging
    // it.
    engine.input().PointerMove(slider.ScreenPointFor(-300));
    engine.StepFrames(2);
    engine.input().PointerUp(slider.ScreenPointFor(-300));
    // Changes go out at intervals, so the last value needs a moment to be sent.
    engine.StepSeconds(0.2);
    EXPECT_EQ(remote.speed, -128) << "the track's end holds the lowest value";
    std::vector<std::string> driving;
    for (const std::string& w : WritesSince(mark))
        if (w.starts_with("83 ")) driving.push_back(w);
    ASSERT_FALSE(driving.empty());
    // -128 as a signed byte is the hexadecimal 80.
    EXPECT_EQ(driving.back(), "83 80 00 00 00 00");

    ASSERT_TRUE(ui.Click("OnSpeedUpButtonClicked"));
    // The step starts from the value the slider left behind: -128 + 16 = -112.
    EXPECT_EQ(slider.value(), -112) << "a step moves the slider too";
    EXPECT_EQ(Shown("SpeedValue"), "-112");
}

TEST_F(TestScene, ThePIDSceneShowsWhatTheToyHoldsAfterSettingIt) {
    auto& pid = Open<kelvan::PIDConfigController>(kelvan::SceneNames::PIDConfigScene);
    ASSERT_TRUE(ui.Click("OnIndexUpButtonClicked"));
    // P moves by 10 a press, so three presses make 30, and the single press on D makes 10.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ui.Click("OnPUpButtonClicked"));
    ASSERT_TRUE(ui.Click("OnDUpButtonClicked"));
    ASSERT_TRUE(ui.Click("OnSetPIDButtonClicked"));
    // With the scene's own values wiped, the 30 and 10 below can come only from the toy's answer.
    pid.pValue = pid.dValue = 0;
    ASSERT_TRUE(ui.Click("OnRequestPIDButtonClicked"));
    engine.StepSeconds(0.3);
    EXPECT_EQ(Shown("pidReport"), "Toy: index 1  P 30  I 0  D 10");
    EXPECT_EQ(pid.pValue, 30u);
    EXPECT_EQ(Shown("PValue"), "30");
}

TEST_F(TestScene, SpecialCommandsShowTheToysAnswers) {
    Open<kelvan::SpecialCommandsController>(kelvan::SceneNames::SpecialCommandsScene);
    struct Case {
        const char* button;
        const char* answerField;
        const char* answer;
    };
    // The order matters for the two infrared cases, which share one answer field: reporting is
    // switched on first and then off. Answers with a changeable part are given only by their
    // beginning.
    const Case cases[] = {
        {"OnFirmwareVersionButtonClicked", "CONSOLE_FIRMWARE_Answer", "Toy: version "},
        {"OnSqueakLevelButtonClicked", "CONSOLE_SQUEAK_Answer", "Toy: level "},
        {"OnQueryChaseButtonClicked", "CONSOLE_CHASE_Answer", "Chase Toy: STOPPED"},
        {"OnVolumeDownButtonClicked", "CONSOLE_VOLUME_Answer", "Toy: volume 112"},
        {"OnInfraredOnButtonClicked", "CONSOLE_INFRARED_Answer", "Left "},
        {"OnInfraredOffButtonClicked", "CONSOLE_INFRARED_Answer", "Reporting off"},
    };
    // The toy reports its receivers only while they see the ball.
    const sim::Pose& toy = world->room().toy();
    // The ball goes half a unit ahead of the toy along its heading, which needs radians. At a
    // heading of 0 degrees that is x + 0.5 with y unchanged.
    const double heading = toy.headingDegrees * std::numbers::pi / 180.0;
    world->control().MoveBall(
        {toy.position.x + 0.5 * std::cos(heading), toy.position.y + 0.5 * std::sin(heading)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(ui.Click(c.button));
        engine.StepSeconds(0.5);
        EXPECT_THAT(Shown(c.answerField), HasSubstr(c.answer));
    }
}

}  // namespace
}  // namespace consoletest
