/*
 * Opens the test console and presses its buttons and switches by name, then checks what reached
 * the link, the log and the scene. Tests that need a toy connect it before Enter, except the one
 * that connects through the console itself. The link's log is shared by the console and its log
 * view, so many checks read it back as text. The last test renders a log straight from a string,
 * without an app.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ConsoleFixture.h"
#include "console/ConsoleLogView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "protocol/Commands.h"

namespace consoletest {
namespace {

using kelvan::MainMenuTestAppController;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

struct Console : ConsoleFixture {
    engine::Color AuthenticateTint() {
        return console->authenticateButton->gameObject().GetComponent<engine::Image>()->color;
    }
    bool Interactable(const char* name) {
        return engine.Find(name)->GetComponent<engine::Button>()->interactable();
    }
};

TEST_F(Console, StartsWithTheLinkInAppModeLoggingAndTheIdShown) {
    ConnectToy();
    engine.StepSeconds(0.5);
    // Both flags start the wrong way round, so the checks below pass only if opening the console
    // turns them on.
    link->isStayingInAppMode = false;
    link->EnableLog = false;
    Enter();
    EXPECT_TRUE(link->isStayingInAppMode);
    EXPECT_TRUE(link->EnableLog);
    EXPECT_TRUE(console->StayAliveSwitch->isOn());
    EXPECT_EQ(Shown("buildText"), "v0");
    EXPECT_EQ(Shown("authenticationID"), "AuthenticationID: " + link->GetAuthenticationID());
    EXPECT_TRUE(game->GetWasInMainMenuBefore());
}

TEST_F(Console, ConnectAndDisconnectAreOfferedByTheLinkState) {
    Enter();
    EXPECT_TRUE(Interactable("OnConnectButtonClicked"));
    EXPECT_FALSE(Interactable("OnDisconnectButtonClicked"));
    ASSERT_TRUE(ui.Click("OnConnectButtonClicked"));
    EXPECT_THAT(link->LogString(), HasSubstr("CONNECTION: Start BLE"));
    for (int i = 0; i < 600 && !link->IsConnectedToToy(); ++i)
        engine.StepFrames(1);
    ASSERT_TRUE(link->IsConnectedToToy());
    engine.StepFrames(1);
    EXPECT_FALSE(Interactable("OnConnectButtonClicked"));
    EXPECT_TRUE(Interactable("OnDisconnectButtonClicked"));

    // Connect while connected only logs the press.
    const std::string before = link->LogString();
    // The handler is called directly because the button cannot be pressed while connected.
    console->OnConnectButtonClicked();
    // Only the text added since the press is searched, because the log already holds this line
    // from the first connect.
    EXPECT_THAT(link->LogString().substr(before.size()), Not(HasSubstr("CONNECTION: Start BLE")));

    ASSERT_TRUE(ui.Click("OnDisconnectButtonClicked"));
    EXPECT_TRUE(link->IsManualDisconnect);
    for (int i = 0; i < 600 && link->IsConnectedToToy(); ++i)
        engine.StepFrames(1);
    EXPECT_FALSE(link->IsConnectedToToy());
    EXPECT_EQ(AuthenticateTint(), MainMenuTestAppController::COLOR_WAITING_FOR_AUTHENTICATION);
}

TEST_F(Console, AuthenticationTintsTheButtonGreenOnStatusOneOnly) {
    ConnectToy();
    engine.StepSeconds(0.5);
    Enter();
    ASSERT_TRUE(ui.Click("OnAuthenticateButtonClicked"));
    EXPECT_EQ(AuthenticateTint(), MainMenuTestAppController::COLOR_WAITING_FOR_AUTHENTICATION);
    // The status is raised by hand, so the test does not depend on what the toy answers; 0 must
    // leave the waiting colour.
    link->OnAuthenticationStatusReceived.Raise(0);
    EXPECT_EQ(AuthenticateTint(), MainMenuTestAppController::COLOR_WAITING_FOR_AUTHENTICATION);
    link->OnAuthenticationStatusReceived.Raise(1);
    EXPECT_EQ(AuthenticateTint(), MainMenuTestAppController::COLOR_AUTHENTICATED);
}

TEST_F(Console, TheSwitchesActOnTheLink) {
    Enter();
    // The switch starts on, so the first press turns it off and the second turns it back on.
    ASSERT_TRUE(ui.Click("StayAliveSwitch"));
    EXPECT_FALSE(link->isStayingInAppMode);
    EXPECT_THAT(link->LogString(), HasSubstr("App mode button changed False"));
    ASSERT_TRUE(ui.Click("StayAliveSwitch"));
    EXPECT_TRUE(link->isStayingInAppMode);
    ASSERT_TRUE(ui.Click("EnableLogSwitch"));
    EXPECT_FALSE(link->EnableLog);
    ASSERT_TRUE(ui.Click("EnableLogSwitch"));
    EXPECT_TRUE(link->EnableLog);
}

TEST_F(Console, TheLogViewShowsEachPacketDecodedAndClearLogEmptiesIt) {
    ConnectToy();
    engine.StepSeconds(0.5);
    Enter();
    link->PlaySequence(1, 194);
    // The id is stored low byte first: C2 00 is 0x00C2, or 194, the same id that PlaySequence was
    // given. The sent command and this received packet carry the same four bytes.
    link->LogDataReceived("App Rx: ", std::vector<std::uint8_t>{0x17, 0x01, 0xC2, 0x00});
    engine.StepFrames(1);
    const std::string shown = console->ShownLog();
    EXPECT_THAT(shown, HasSubstr("Tx: 17 01 C2 00"));
    EXPECT_THAT(shown, HasSubstr("\"opcode\": \"SEQUENCE_HAS_ENDED\", \"type\": \"HIGH_LEVEL\", "
                                 "\"ID\": 194"));
    ASSERT_TRUE(ui.Click("ClearLog"));
    EXPECT_EQ(link->LogString(), "");
    // The view must be empty at once, as no frame is stepped after the press.
    EXPECT_EQ(console->ShownLog(), "");
}

TEST_F(Console, TheTestScenesAndTheMainMenuLoadAQuarterSecondLater) {
    struct Case {
        const char* button;
        std::string_view scene;
    };
    for (const Case& c :
         {Case{"OnSequenceMenuButtonClicked", kelvan::SceneNames::SequenceMenuScene},
          Case{"OnRemoteControlButtonClicked", kelvan::SceneNames::RemoteControlScene},
          Case{"OnPIDConfigButtonClicked", kelvan::SceneNames::PIDConfigScene},
          Case{"OnSpecialCommandsButtonClicked", kelvan::SceneNames::SpecialCommandsScene},
          Case{"OnBackButtonClicked", kelvan::SceneNames::MainMenuScene}}) {
        SCOPED_TRACE(c.button);
        // The row before ended in the loading scene, so the console has to be opened again.
        Enter();
        ASSERT_TRUE(ui.Click(c.button));
        // 0.2 seconds is short of the quarter second, and the 0.1 stepped later brings the total
        // to 0.3, past it.
        engine.StepSeconds(0.2);
        EXPECT_EQ(engine.GetActiveScene()->name(), kelvan::SceneNames::MainMenuTestAppScene);
        engine.StepSeconds(0.1);
        EXPECT_EQ(game->GetNextSceneToLoad(), c.scene);
        EXPECT_EQ(engine.GetActiveScene()->name(), kelvan::SceneNames::LoadingScene);
    }
}

TEST_F(Console, ThePhotoBoothButtonLogsAndStaysWhileThereIsNoPhotoBooth) {
    Enter();
    ASSERT_TRUE(ui.Click("OnPhotoboothButtonClicked"));
    engine.StepSeconds(1);
    EXPECT_EQ(engine.GetActiveScene()->name(), kelvan::SceneNames::MainMenuTestAppScene);
    EXPECT_THAT(link->LogString(), HasSubstr("Photo booth: not in this build yet"));
}

TEST_F(Console, NotificationsAtTenPerSecondRedrawTheViewAtMostOncePerFrame) {
    ConnectToy();
    Enter();
    for (int i = 0; i < 400; ++i)
        link->LogOutString("filler line " + std::to_string(i) + " of the link log, long enough");
    ASSERT_GE(link->LogString().size(), 9000u);
    // Taking the difference leaves out the earlier redraws. The ten packets arrive with no frame
    // between them, so a single redraw must cover them all.
    const int before = console->logRedraws();
    for (int i = 0; i < 10; ++i)
        link->LogDataReceived("App Rx: ", std::vector<std::uint8_t>{0x22, 0x50});
    engine.StepFrames(1);
    EXPECT_EQ(console->logRedraws() - before, 1);
    const std::string shown = console->ShownLog();
    EXPECT_THAT(shown, HasSubstr("App Rx: 22 50"));
    // The one character added to each line allows for its line break.
    EXPECT_LE(shown.size(), kelvan::ConsoleLogView::MAX_LINES *
                                (kelvan::ConsoleLogView::MAX_LINE_CHARACTERS + 1));
}

TEST(ConsoleLogView, KeepsTheNewestLinesThatFitAndCutsLongOnes) {
    std::string log;
    for (int i = 0; i < 100; ++i)
        log += "line " + std::to_string(i) + "\n";
    log += std::string(300, 'x') + "\n";
    log += "Tx: 03 \n";
    const std::string shown = kelvan::ConsoleLogView::Render(log);
    // The packet line takes two rows and the long line one; numbered lines fill the rest.
    const int first = 100 - static_cast<int>(kelvan::ConsoleLogView::MAX_LINES - 3);
    EXPECT_TRUE(shown.starts_with("line " + std::to_string(first) + "\n")) << shown;
    EXPECT_THAT(shown, Not(HasSubstr("line " + std::to_string(first - 1) + "\n")));
    // Ninety-three characters and three dots make a row of 96 from a line of 300.
    EXPECT_THAT(shown, HasSubstr(std::string(93, 'x') + "...\n"));
    EXPECT_THAT(shown, HasSubstr("Tx: 03 \n    = {\"opcode\": "));
    EXPECT_EQ(kelvan::ConsoleLogView::Render(""), "");
    // Text that is no packet, and a packet prefix with no bytes after it, both give no decoded
    // text.
    EXPECT_EQ(kelvan::ConsoleLogView::Decode("Squeak Level = 3"), "");
    EXPECT_EQ(kelvan::ConsoleLogView::Decode("App Rx: "), "");
}

}  // namespace
}  // namespace consoletest
