#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "UnderHoodFixture.h"
#include "engine/WeakObject.h"
#include "protocol/Commands.h"

namespace underhoodtest {
namespace {

using GM = kelvan::GuardModeButtonController::GMButtonState;
using Mode = kelvan::BLECodes::SpecialMode;
using ModeState = kelvan::BLECodes::SpecialModeState;
using Alarm = kelvan::BLECodes::GuardModeAlarmState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Commands = kelvan::Commands;

std::string Hex(const kelvan::Packet& packet) {
    return kelvan::FormatHexBytes(packet.span());
}

constexpr const char* kAlarmVoice = "Ch3_Final_DxVox_BX_What_what_what_what_is_that";

// The panel without the toy: it keeps what it was last told, so a test can set the state.
struct PanelWithoutToy : UnderHoodFixture {
    PanelWithoutToy() { Enter(); }
};

TEST_F(PanelWithoutToy, TheIconsAndTheGuardButtonFollowTheTable) {
    struct Case {
        bool docked, guardOn, highAlert, alarm;
        bool dockedIcon, alarmIcon;
        GM button;
    };
    const Case cases[] = {
        {false, false, false, false, false, false, GM::Neutral},
        {false, true, false, false, false, false, GM::Neutral},
        {true, false, false, false, true, false, GM::On},
        {true, true, false, false, true, false, GM::Pulse},
        {true, true, true, false, true, true, GM::Neutral},
        {true, false, false, true, true, true, GM::Neutral},
        {false, true, false, true, false, true, GM::Neutral},
        {false, false, true, false, false, true, GM::Neutral},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "docked " << c.docked << " guard " << c.guardOn
                                        << " high alert " << c.highAlert << " alarm " << c.alarm);
        Guard().SetNeutral();
        panel->isDocked = c.docked;
        panel->isGuardModeOn = c.guardOn;
        panel->isHighAlertOn = c.highAlert;
        panel->isGuardModeAlarmOn = c.alarm;
        engine.StepFrames(1);
        EXPECT_EQ(Icon("dockedIcon").isOn(), c.dockedIcon);
        EXPECT_EQ(Icon("alarmIcon").isOn(), c.alarmIcon);
        EXPECT_EQ(Guard().state, c.button);
        EXPECT_EQ(engine::IsActiveSelf(Icon("alarmIcon").onImage), c.alarmIcon);
        EXPECT_NE(engine::IsActiveSelf(Icon("alarmIcon").offImage), c.alarmIcon);
    }
}

TEST_F(PanelWithoutToy, SpecialModeReportsSetTheirFlagsAndTheChaseIcon) {
    panel->OnSpecialModeReportingReceived(Mode::GUARD_MODE, ModeState::STARTED);
    panel->OnSpecialModeReportingReceived(Mode::HIGH_ALERT, ModeState::STARTED);
    panel->OnSpecialModeReportingReceived(Mode::CHASE, ModeState::STARTED);
    EXPECT_TRUE(panel->isGuardModeOn);
    EXPECT_TRUE(panel->isHighAlertOn);
    EXPECT_TRUE(Icon("chaseIcon").isOn());
    // A mode the panel does not know changes nothing.
    panel->OnSpecialModeReportingReceived(static_cast<Mode>(9), ModeState::STOPPED);
    EXPECT_TRUE(panel->isGuardModeOn);
    EXPECT_TRUE(panel->isHighAlertOn);
    EXPECT_TRUE(Icon("chaseIcon").isOn());

    panel->OnSpecialModeReportingReceived(Mode::GUARD_MODE, ModeState::STOPPED);
    panel->OnSpecialModeReportingReceived(Mode::HIGH_ALERT, ModeState::STOPPED);
    panel->OnSpecialModeReportingReceived(Mode::CHASE, ModeState::STOPPED);
    EXPECT_FALSE(panel->isGuardModeOn);
    EXPECT_FALSE(panel->isHighAlertOn);
    EXPECT_FALSE(Icon("chaseIcon").isOn());
}

TEST_F(PanelWithoutToy, TheAlarmVoiceLineComesTwoSecondsIntoEachSoundingOnce) {
    const std::size_t mark = AudioMark();
    panel->OnGuardModeAlarmReceived(Alarm::SOUNDING);
    EXPECT_TRUE(panel->isGuardModeAlarmOn);
    engine.StepSeconds(1.9);
    EXPECT_THAT(ClipsSince(mark, "VO"), IsEmpty()) << "not before 2 s";
    // The same alarm reported again while it sounds: still one line.
    panel->OnGuardModeAlarmReceived(Alarm::SOUNDING);
    engine.StepSeconds(3);
    EXPECT_THAT(ClipsSince(mark, "VO"), ElementsAre(kAlarmVoice));

    panel->OnGuardModeAlarmReceived(Alarm::COMPLETED);
    EXPECT_FALSE(panel->isGuardModeAlarmOn);
    panel->OnGuardModeAlarmReceived(Alarm::SOUNDING);
    engine.StepSeconds(2.1);
    EXPECT_THAT(ClipsSince(mark, "VO"), ElementsAre(kAlarmVoice, kAlarmVoice));
}

// With the toy connected.
struct PanelWithToy : UnderHoodFixture {
    PanelWithToy() {
        ConnectToy();
        engine.StepSeconds(0.5);
    }
};

TEST_F(PanelWithToy, PollsOnEntryAndEverySecondAndStopsWithoutTheToy) {
    const std::vector<std::string> poll{Hex(Commands::RequestButtonState()),
                                        Hex(Commands::QuerySpecialModeState(Mode::CHASE)),
                                        Hex(Commands::QuerySpecialModeState(Mode::HIGH_ALERT)),
                                        Hex(Commands::QuerySpecialModeState(Mode::GUARD_MODE))};
    const std::size_t mark = Mark();
    Enter();
    auto count = [&](std::size_t from) {
        int n = 0;
        for (const std::string& w : WritesSince(from))
            n += w == poll[0] ? 1 : 0;
        return n;
    };
    std::vector<std::string> first;
    for (const std::string& w : WritesSince(mark))
        if (w == poll[0] || w == poll[1] || w == poll[2] || w == poll[3]) first.push_back(w);
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 4), poll) << "in order";
    const std::size_t later = Mark();
    engine.StepSeconds(3.05);
    EXPECT_EQ(count(later), 3);

    world->control().PowerOff();
    for (int i = 0; i < 600 && link->IsConnectedToToy(); ++i)
        engine.StepFrames(1);
    ASSERT_FALSE(link->IsConnectedToToy());
    const bool docked = Icon("dockedIcon").isOn();
    const std::size_t gone = Mark();
    engine.StepSeconds(3);
    EXPECT_EQ(count(gone), 0);
    EXPECT_EQ(Icon("dockedIcon").isOn(), docked) << "the last icons stay";
}

TEST_F(PanelWithToy, TheDockedToyLightsTheIconAndTheGuardButton) {
    Enter();
    engine.StepSeconds(1.5);
    EXPECT_FALSE(Icon("dockedIcon").isOn());
    EXPECT_EQ(Guard().state, GM::Neutral);
    world->control().Dock();
    engine.StepSeconds(2.5);
    EXPECT_TRUE(Icon("dockedIcon").isOn());
    EXPECT_EQ(Guard().state, GM::On);
}

TEST_F(PanelWithToy, TheGuardButtonsSendTheirCommandsWithTheirSounds) {
    Enter();
    engine.StepSeconds(0.5);
    struct Case {
        const char* button;
        std::string packet;
        const char* sound;
    };
    const Case cases[] = {
        {"OnTriggerGuardModeButtonPressed", Hex(Commands::TriggerGuardMode()), "SFX_Select"},
        {"OnExitGuardModeButtonPressed", Hex(Commands::ExitGuardMode()), "SFX_ButtonPress"},
        {"OnRequestButtonStateButtonPressed", Hex(Commands::RequestButtonState()),
         "SFX_ButtonPress"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::size_t mark = Mark();
        const std::size_t sounds = AudioMark();
        ASSERT_TRUE(ui.Click(c.button));
        EXPECT_THAT(WritesSince(mark), ::testing::Contains(c.packet));
        EXPECT_THAT(ClipsSince(sounds, "SFX"), ::testing::Contains(c.sound));
    }
}

TEST_F(PanelWithoutToy, TheElectricityLineShowsForASecondWhenGuardModeIsTriggered) {
    panel->OnTriggerGuardModeButtonPressed();
    EXPECT_TRUE(engine::IsActiveSelf(panel->electricityLine));
    engine.StepSeconds(0.9);
    EXPECT_TRUE(engine::IsActiveSelf(panel->electricityLine));
    engine.StepSeconds(0.2);
    EXPECT_FALSE(engine::IsActiveSelf(panel->electricityLine));
}

}  // namespace
}  // namespace underhoodtest
