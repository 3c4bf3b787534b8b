#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DriveFixture.h"

namespace drivetest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace Commands = kelvan::Commands;
using Drive = kelvan::BuddyControlController;

const std::string kStop = "83 00 00 00 00 00";

struct Driving : DriveFixture {
    Driving() { ConnectToy(); }
    double TimeOfFirst(const std::string& hex, std::size_t mark) const {
        for (std::size_t i = mark; i < central->writes.size(); ++i)
            if (kelvan::FormatHexBytes(central->writes[i].bytes) == hex)
                return central->writes[i].time;
        return -1;
    }
};

// ------------------------------------------------------------------------ Entering, locking

TEST_F(Driving, ALaterVisitUnlocksTheControlsOnceThePanelsHaveSlidIn) {
    const std::size_t mark = Mark();
    EnterDrive(true);
    EXPECT_TRUE(ui.IsActive("DisableUI"));
    EXPECT_TRUE(ui.IsActive("DisableJoystick"));
    EXPECT_FALSE(ui.IsActive("instructions"));
    EXPECT_FALSE(drive->canJoystickSendCommands);
    engine.StepSeconds(0.8);
    EXPECT_FALSE(drive->canJoystickSendCommands) << "still sliding";
    EXPECT_THAT(DrivingSince(mark), ElementsAre()) << "nothing drives while locked";
    engine.StepSeconds(0.1);
    EXPECT_TRUE(drive->canJoystickSendCommands);
    EXPECT_FALSE(ui.IsActive("DisableUI"));
    EXPECT_FALSE(ui.IsActive("DisableJoystick"));
    EXPECT_GT(audio->calls().size(), 0u);
    EXPECT_NE(std::find_if(audio->calls().begin(), audio->calls().end(),
                           [](const backends::AudioCall& c) {
                               return c.action == backends::AudioAction::Loop &&
                                      c.channel == "MUSIC" && c.clip == "MUS_BgLoop";
                           }),
              audio->calls().end());
}

TEST_F(Driving, AFirstVisitDrivesNothingUntilTheInstructionsAreClosed) {
    const std::size_t mark = Mark();
    EnterDrive(false);
    EXPECT_TRUE(game->GetHasPlayedBuddyControl()) << "the flag is set on the first visit";
    EXPECT_TRUE(ui.IsActive("instructions"));
    engine.StepSeconds(3);
    Hold(0, 1);
    engine.StepSeconds(1);
    Release();
    EXPECT_THAT(DrivingSince(mark), ElementsAre());
    ASSERT_TRUE(ui.Click("OnCloseInstructionsButtonClicked")) << "the panel is above the blockers";
    const double closedAt = Now();
    EXPECT_FALSE(ui.IsActive("instructions"));
    engine.StepSeconds(0.85);
    EXPECT_FALSE(drive->canJoystickSendCommands);
    engine.StepSeconds(0.05);
    EXPECT_TRUE(drive->canJoystickSendCommands);
    engine.StepSeconds(0.2);
    EXPECT_NEAR(TimeOfFirst(kStop, mark) - closedAt, 0.875 + 0.05, 0.05)
        << "the idle stick's first sample follows the unlock";
}

TEST_F(Driving, TheHelpButtonShowsTheInstructionsWithoutLockingAgain) {
    EnterAndUnlock();
    ASSERT_TRUE(ui.Click("OnHelpButtonClicked"));
    EXPECT_TRUE(drive->isInstructionsDisplayedDueToHelpButton);
    EXPECT_TRUE(ui.IsActive("instructions"));
    ASSERT_TRUE(ui.Click("OnCloseInstructionsButtonClicked"));
    EXPECT_FALSE(ui.IsActive("instructions"));
    EXPECT_TRUE(drive->canJoystickSendCommands);
    EXPECT_FALSE(ui.IsActive("DisableUI"));
}

TEST_F(Driving, TheDisconnectButtonDropsTheToy) {
    EnterAndUnlock();
    ASSERT_TRUE(link->IsConnectedToToy());
    ASSERT_TRUE(ui.Click("OnDisconnectBLEButtonClicked"));
    EXPECT_FALSE(link->IsConnectedToToy());
    EXPECT_TRUE(Logged("CONNECTION: DisconnectDevice with address: " + link->GetMACID()));
}

TEST_F(Driving, TheBackKeyWorksWhileLockedAndSendsAFinalStop) {
    EnterDrive(true);
    const std::size_t mark = Mark();
    ui.PressBack();
    const double backAt = Now();
    EXPECT_THAT(DrivingSince(mark), ElementsAre(kStop));
    EXPECT_FALSE(drive->canJoystickSendCommands);
    engine.StepSeconds(3);
    EXPECT_THAT(DrivingSince(mark), ElementsAre(kStop)) << "no command after leaving";
    ASSERT_FALSE(scenes.empty());
    const auto loading = std::find_if(scenes.begin(), scenes.end(), [](const auto& s) {
        return s.second == kelvan::SceneNames::LoadingScene;
    });
    ASSERT_NE(loading, scenes.end());
    EXPECT_NEAR(loading->first - backAt, 0.875, 0.05);
}

TEST_F(Driving, TheSqueakyWheelLineIsSaidOnlyForANonZeroFirstReport) {
    struct Case {
        int level;
        int lines;
    };
    for (const Case& c : {Case{0, 0}, Case{2, 1}}) {
        world->control().SetSqueakLevel(static_cast<std::uint8_t>(c.level));
        const std::size_t first = audio->calls().size();
        EnterDrive(true);
        engine.StepSeconds(0.5);
        drive->OnSqueakLevelReceived(3);  // later reports of the visit are ignored
        const auto voice = VoiceSince(first);
        EXPECT_EQ(std::count(voice.begin(), voice.end(),
                             "Ch3_Final_DxVox_BX_Squeaky_wheel_I_have_a_squeaky_wheel"),
                  c.lines)
            << "level " << c.level;
    }
}

// ---------------------------------------------------------------------------------- Driving

TEST_F(Driving, AHeldStickSendsOneCommandAndNothingNewWhileHeld) {
    struct Case {
        bool turbo;
        float h, v;
        std::string packet;
    };
    for (const Case& c :
         {Case{false, 0.5f, 1.0f, "83 3C 00 00 00 21"}, Case{true, 0.5f, 1.0f, "83 64 00 00 00 21"},
          Case{false, 0.0f, -1.0f, "83 C4 00 00 00 00"},
          Case{true, 0.0f, -1.0f, "83 B0 00 00 00 00"},
          Case{false, -1.0f, 0.26f, "83 0F 00 00 00 9C"}}) {
        EnterAndUnlock();
        if (c.turbo) {
            ASSERT_TRUE(ui.Click("turboButton"));
        }
        const std::size_t mark = Mark();
        Hold(c.h, c.v);
        engine.StepSeconds(2);
        EXPECT_THAT(DrivingSince(mark), ElementsAre(c.packet)) << c.packet;
        Release();
        engine.StepSeconds(0.2);
        const auto sent = DrivingSince(mark);
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[1], kStop) << "letting go sends a stop because the values change to 0";
    }
}

TEST_F(Driving, LettingGoRefreshesTheStopQueueAndAnIdleStickRepeatsTheStop) {
    EnterAndUnlock();
    Hold(0, 1);
    engine.StepSeconds(0.3);
    const std::size_t mark = Mark();
    Release();
    const double releasedAt = Now();
    engine.StepSeconds(0.3);
    const std::string stopAll = Hex(Commands::StopSequenceAll());
    const std::string stopQueue = Hex(Commands::StopSequenceQueuePlayback());
    const std::string nose = Hex(Commands::EnqueueNoseToFaceForwardThenStopDriving());
    std::vector<std::string> queue;
    for (const std::string& w : WritesSince(mark))
        if (w == stopAll || w == stopQueue || w == nose) queue.push_back(w);
    EXPECT_THAT(queue, ElementsAre(stopAll, stopQueue, nose));
    EXPECT_NEAR(TimeOfFirst(stopQueue, mark) - TimeOfFirst(stopAll, mark), 0.1, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(TimeOfFirst(nose, mark) - TimeOfFirst(stopQueue, mark), 0.1, 1.0 / 60 + 1e-6);
    EXPECT_LE(TimeOfFirst(stopAll, mark) - releasedAt, 1.0 / 60 + 1e-6);

    // Idle: a stop at every sample and the queue refreshed every 0.75 s.
    const std::size_t idle = Mark();
    engine.StepSeconds(3.0);
    EXPECT_GE(CountSince(idle, kStop), 40) << "one per 50 ms sample";
    const int refreshes = CountSince(idle, nose);
    EXPECT_GE(refreshes, 3);
    EXPECT_LE(refreshes, 4);
}

TEST_F(Driving, EveryTenthTouchThatDrivesForwardSaysFriendsAhead) {
    EnterAndUnlock();
    for (int i = 0; i < 8; ++i)
        game->IncrementTimesDrivenForward();
    const std::size_t first = audio->calls().size();
    // A backwards touch does not count.
    Hold(0, -1);
    engine.StepSeconds(0.2);
    Release();
    engine.StepSeconds(0.2);
    // Two forward samples within one touch count once.
    Hold(0, 0.5f);
    engine.StepSeconds(0.2);
    Hold(0, 1.0f);
    engine.StepSeconds(0.2);
    Release();
    engine.StepSeconds(0.2);
    EXPECT_EQ(game->GetTimesDrivenForward(), 9);
    EXPECT_THAT(VoiceSince(first), ElementsAre());
    const std::size_t mark = Mark();
    Hold(0, 1);
    engine.StepSeconds(1.2);
    EXPECT_EQ(game->GetTimesDrivenForward(), 0) << "the tenth wraps the counter";
    ASSERT_THAT(VoiceSince(first), ElementsAre("Ch3_Final_DxVox_BX_Friends_ahead"));
    EXPECT_NEAR(audio->calls().back().time - TimeOfFirst("83 3C 00 00 00 00", mark), 1.0,
                1.0 / 60 + 1e-6)
        << "a second after the forward command";
}

TEST_F(Driving, EachSampleIsLoggedWithItsValues) {
    EnterAndUnlock();
    Hold(0.5f, -0.5f);
    engine.StepSeconds(0.2);
    EXPECT_TRUE(Logged("DrivingParams: -30, 33"));
    EXPECT_NE(link->LogString().find("DrivingParams: -30, 33"), std::string::npos);
}

TEST_F(Driving, ATouchDuringAFullExpressionSteersAtOnceButHoldsTheSpeedForASecond) {
    EnterAndUnlock();
    ASSERT_TRUE(ui.Click("BuddyControl_Seq_Dance"));
    ASSERT_TRUE(Shared().isSequenceRunning);
    engine.StepSeconds(0.5);
    const std::size_t mark = Mark();
    Hold(1, 1);
    engine.StepSeconds(0.2);
    EXPECT_FALSE(Shared().isSequenceRunning) << "the first changed sample ends the expression";
    EXPECT_THAT(DrivingSince(mark), ElementsAre("83 00 00 00 00 64"));
    // The touch began while the expression ran: its queue is cut and only a stop is queued.
    const std::string stopQueue = Hex(Commands::StopSequenceQueuePlayback());
    const std::string stopDriving = Hex(Commands::EnqueueStopDriving());
    EXPECT_NEAR(TimeOfFirst(stopDriving, mark) - TimeOfFirst(stopQueue, mark), 0.1,
                1.0 / 60 + 1e-6);
    EXPECT_EQ(CountSince(mark, Hex(Commands::StopSequenceAll())), 0);
    // Still held and not moved: the speed comes only with the next change after 1 s.
    engine.StepSeconds(1.0);
    Hold(0.99f, 1);
    engine.StepSeconds(0.2);
    EXPECT_THAT(DrivingSince(mark), ElementsAre("83 00 00 00 00 64", "83 3C 00 00 00 62"));
    EXPECT_TRUE(ui.Click("BuddyControl_Seq_Happy")) << "the buttons are back 1 s after";
}

}  // namespace
}  // namespace drivetest
