// The connection doctor in the pairing popups, against the virtual toy and its faults: the
// "Why?" control beside the not-detected and disconnected popups' buttons, and the cause it
// names for each way the toy can fail to be there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PairingFixture.h"
#include "RecordingCentral.h"
#include "engine/ui/Text.h"
#include "main/kit/ToyProvider.h"
#include "pairing/DoctorPopupController.h"
#include "sim/Radio.h"
#include "sim/VirtualWorld.h"

namespace pairingtest {
namespace {

struct ConnectionDoctor : ::testing::Test, PairingEngine {
    std::shared_ptr<sim::VirtualWorld> world = std::make_shared<sim::VirtualWorld>();
    RecordingCentral* central = nullptr;

    ConnectionDoctor() {
        kelvan::ProvideToy(engine, kelvan::ToyBackend::Sim, world, {},
                           kelvan::WrapIn(engine, central));
    }
    kelvan::DoctorPopupController& doctor() const {
        return *engine.FindObjectOfType<kelvan::DoctorPopupController>(true);
    }
    void Faults(std::function<void(sim::FaultSettings&)> change) {
        sim::FaultSettings settings = world->faults().settings();
        change(settings);
        world->ConfigureFaults(settings);
    }
    void Weak() { world->radio().SetRssi(sim::Radio::kToyAddress, -95); }
    void PairNewToy() {
        ASSERT_TRUE(StepUntil([&] { return Shown("toyDetectedPressButtonPopup"); }, 10));
        world->control().PressPairingButton();
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "MainMenuScene"; }, 5));
        engine.StepSeconds(1);
    }
    // Presses the "Why?" control of the popup and reads the doctor's answer.
    std::string AskWhy(const std::string& popup) {
        EXPECT_TRUE(Shown(popup));
        const auto clicked = ui.Click("whyControls/OnWhyButtonClicked");
        EXPECT_TRUE(clicked) << (clicked ? std::string() : clicked.error().text());
        EXPECT_TRUE(Shown("doctorPopup"));
        return doctor().lastCause();
    }
    std::string Said(const std::string& label) const {
        const auto* text = engine.Find("doctorPopup/Window/" + label)->GetComponent<engine::Text>();
        return text ? text->text : std::string();
    }
};

// One app of its own, for a table of cases.
struct DoctorRun : ConnectionDoctor {
    void TestBody() override {}
};

TEST_F(ConnectionDoctor, AToySwitchedOffIsNeverSeenAndTheAnswerIsInAParentsWords) {
    world->control().PowerOff();
    OpenPairingOverSplash();
    ASSERT_TRUE(StepUntil([&] { return Shown("toyNotDetectedPopup"); }, 11));
    EXPECT_FALSE(Shown("doctorPopup"));
    EXPECT_EQ(AskWhy("toyNotDetectedPopup"), "ToyNeverSeen");
    EXPECT_EQ(Said("WhyText"), "DOCTOR_NEVER_SEEN_WHY") << "no string table in this engine";
    EXPECT_EQ(Said("DoText"), "DOCTOR_NEVER_SEEN_DO");
    ASSERT_TRUE(ui.Click("doctorPopup/Window/OnDoctorOKButtonClicked"));
    EXPECT_FALSE(Shown("doctorPopup"));
    EXPECT_TRUE(Shown("toyNotDetectedPopup")) << "the popup it came from stays";
}

TEST_F(ConnectionDoctor, TheWhyControlLeavesThePopupsOwnButtonsInTheirPlaces) {
    world->control().PowerOff();
    OpenPairingOverSplash();
    ASSERT_TRUE(StepUntil([&] { return Shown("toyNotDetectedPopup"); }, 11));
    for (const char* name : {"StartPairingProcessFromButtonClick", "PlayWithoutToy",
                             "OnHelpButtonClicked", "OnLearnAboutToyButtonClicked"}) {
        engine::GameObject* button = engine.Find(std::string("toyNotDetectedPopup/Window/") + name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(engine.eventSystem().ClickTargetAt(button->ScreenCenter()), button) << name;
    }
    // Exactly one "Why?" shows, over the popup's window.
    const auto whys = engine.FindAll("whyControls/OnWhyButtonClicked", false);
    ASSERT_EQ(whys.size(), 1u);
    EXPECT_EQ(engine.eventSystem().ClickTargetAt(whys[0]->ScreenCenter()), whys[0]);
    EXPECT_TRUE(
        engine.Find("toyNotDetectedPopup/Window")->ContainsScreenPoint(whys[0]->ScreenCenter()));
    ASSERT_TRUE(ui.Click("StartPairingProcessFromButtonClick"));
    EXPECT_TRUE(engine.FindAll("whyControls/OnWhyButtonClicked", false).empty())
        << "it goes with its popup";
}

// Connections the toy leaves unanswered end in the not-detected popup; the doctor tells a toy
// that is too far from one that did not answer.
TEST(ConnectionDoctorCauses, AToyThatDoesNotAnswerIsToldFromOneTooFarAway) {
    struct Case {
        const char* name;
        bool weak;
        const char* cause;
    };
    for (const Case& c :
         {Case{"strong", false, "ToyDidNotAnswer"}, Case{"weak", true, "ToyTooWeak"}}) {
        DoctorRun run;
        run.Faults([](sim::FaultSettings& f) { f.connectFailureProbability = 1; });
        if (c.weak) run.Weak();
        run.OpenPairingOverSplash();
        const bool shown = run.StepUntil([&] { return run.Shown("toyNotDetectedPopup"); }, 25);
        ASSERT_TRUE(shown) << c.name;
        EXPECT_GT(run.world->unansweredConnects(), 0) << c.name;
        EXPECT_EQ(run.AskWhy("toyNotDetectedPopup"), c.cause) << c.name;
    }
}

TEST_F(ConnectionDoctor, AToyWaitingForItsButtonHasNotAcceptedThisPhone) {
    OpenPairingOverSplash();
    ASSERT_TRUE(StepUntil([&] { return Shown("toyDetectedPressButtonPopup"); }, 10));
    engine.StepSeconds(0.2);
    doctor().OnWhyButtonClicked();
    EXPECT_EQ(doctor().lastCause(), "ToyRefusedPhone");
    EXPECT_EQ(Said("DoText"), "DOCTOR_REFUSED_DO");
    world->control().PressPairingButton();
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "MainMenuScene"; }, 5));
    doctor().OnWhyButtonClicked();
    EXPECT_EQ(doctor().lastCause(), "ToyAnswers");
}

// A link that was up and went down: the disconnected popup's "Why?" says what took it.
TEST(ConnectionDoctorCauses, ALostLinkSaysWhatTookIt) {
    struct Case {
        const char* name;
        std::function<void(ConnectionDoctor&)> lose;
        const char* cause;
    };
    const std::vector<Case> cases = {
        {"toy switched off", [](ConnectionDoctor& r) { r.world->control().PowerOff(); },
         "LostToySwitchedOff"},
        {"out of range",
         [](ConnectionDoctor& r) {
             r.Weak();
             r.Faults([](sim::FaultSettings& f) { f.meanSecondsBetweenDisconnects = 0.5; });
         },
         "LostOutOfRange"},
        {"dropped",
         [](ConnectionDoctor& r) {
             r.Faults([](sim::FaultSettings& f) { f.meanSecondsBetweenDisconnects = 0.5; });
         },
         "LostUnknown"},
    };
    for (const Case& c : cases) {
        DoctorRun run;
        run.OpenPairingOverSplash();
        run.PairNewToy();
        if (::testing::Test::HasFatalFailure()) return;
        run.doctor().OnWhyButtonClicked();
        EXPECT_EQ(run.doctor().lastCause(), "ToyAnswers") << c.name;
        run.doctor().OnDoctorOKButtonClicked();
        // Nothing may answer the toy's reconnection while the popup is up.
        run.Faults([](sim::FaultSettings& f) { f.connectFailureProbability = 1; });
        c.lose(run);
        ASSERT_TRUE(run.StepUntil([&] { return run.Shown("toyDisconnectedPopup"); }, 20)) << c.name;
        EXPECT_EQ(run.AskWhy("toyDisconnectedPopup"), c.cause) << c.name;
    }
}

TEST(ConnectionDoctorCauses, BluetoothSwitchedOffComesFirst) {
    {
        DoctorRun run;
        run.OpenPairingOverSplash();
        run.PairNewToy();
        run.world->control().RadioOff();
        run.engine.StepSeconds(1);
        run.doctor().OnWhyButtonClicked();
        EXPECT_EQ(run.doctor().lastCause(), "LostRadioOff");
    }
    DoctorRun fresh;
    fresh.world->control().RadioOff();
    fresh.OpenPairingOverSplash();
    fresh.engine.StepSeconds(1);
    fresh.doctor().OnWhyButtonClicked();
    EXPECT_EQ(fresh.doctor().lastCause(), "BluetoothOff");
}

}  // namespace
}  // namespace pairingtest
