// The console's connection doctor and its list of every toy seen with its signal, against the
// virtual toy, its faults and a second virtual toy beside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ConsoleFixture.h"
#include "console/ConsoleDoctor.h"
#include "localization/RichTextLabel.h"
#include "sim/Radio.h"
#include "sim/VirtualWorld.h"

namespace consoletest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string kVirtualToy(sim::Radio::kToyAddress);

// Presses the doctor's button and reads its page. A missing page counts as not shown and a missing
// label reads as a marker with its name, so a comparison fails clearly instead of following a null
// pointer.
struct ConsoleDoctor : ConsoleFixture {
    bool PageShown() {
        const engine::GameObject* page = engine.Find("doctorPanel");
        return page && page->activeInHierarchy();
    }
    std::string Said(const std::string& label) {
        const engine::GameObject* object = engine.Find("doctorPanel/" + label);
        const auto* text = object ? object->GetComponent<kelvan::RichTextLabel>() : nullptr;
        return text ? text->text : "<" + label + " missing>";
    }
    // Presses the doctor button and steps until its answer is in.
    std::string AskDoctor() {
        const auto clicked = ui.Click("OnDoctorButtonClicked");
        EXPECT_TRUE(clicked) << (clicked ? std::string() : clicked.error().text());
        // Sixty frames bound the wait, and an answer that does not come leaves the cause empty for
        // the caller's comparison to catch. A cause that is already set ends the loop at once.
        for (int frame = 0; frame < 60 && console->doctorCause().empty(); ++frame)
            engine.StepFrames(1);
        return console->doctorCause();
    }
    // A failed assertion leaves only this helper; the test that called it goes on.
    void ScanFor(double seconds) {
        ASSERT_TRUE(ui.Click("OnStartScanButtonClicked"));
        engine.StepSeconds(seconds);
    }
};

// One app of its own, for a table of cases.
struct DoctorRun : ConsoleDoctor {
    // The base class leaves this pure virtual. Defining it lets a run be made as a local object,
    // so each row of the table gets a world and app of its own.
    void TestBody() override {}
};

TEST(ConsoleDoctorCauses, TheDoctorButtonNamesTheCauseTheOneThingToDoAndTheRawFacts) {
    struct Case {
        const char* name;
        std::function<void(sim::VirtualWorld&)> fault;
        std::string cause, why, act, fact;
    };
    const std::vector<Case> cases = {
        {"the virtual toy switched off", [](sim::VirtualWorld& w) { w.control().PowerOff(); },
         "ToyNeverSeen", "DOCTOR_NEVER_SEEN_WHY", "DOCTOR_NEVER_SEEN_DO", "Devices seen: 0"},
        {"Bluetooth switched off", [](sim::VirtualWorld& w) { w.radio().SetOn(false); },
         "BluetoothOff", "DOCTOR_BT_OFF_WHY", "DOCTOR_BT_OFF_DO", "Powered: no"},
        {"the toy too far away",
         [](sim::VirtualWorld& w) { w.radio().SetRssi(sim::Radio::kToyAddress, -95); },
         "ToyTooWeak", "DOCTOR_TOO_WEAK_WHY", "DOCTOR_TOO_WEAK_DO",
         "Kelvan  " + kVirtualToy + "  -95 dBm"},
    };
    for (const Case& c : cases) {
        DoctorRun run;
        // The fault is in place before the console opens, so no healthy reading from earlier can
        // colour the doctor's answer.
        c.fault(*run.world);
        run.Enter();
        EXPECT_FALSE(run.PageShown()) << c.name;
        EXPECT_EQ(run.AskDoctor(), c.cause) << c.name;
        EXPECT_TRUE(run.PageShown()) << c.name;
        // Without a string table a label shows its key, so the keys are what the table expects.
        EXPECT_EQ(run.Said("WhyText"), c.why) << c.name << ": no string table in this engine";
        EXPECT_EQ(run.Said("DoText"), c.act) << c.name;
        EXPECT_THAT(run.Shown("doctorFacts"), HasSubstr("Cause: " + c.cause)) << c.name;
        EXPECT_THAT(run.Shown("doctorFacts"), HasSubstr(c.fact)) << c.name;
        EXPECT_THAT(run.link->LogString(), HasSubstr("ConnectionDoctor: " + c.cause)) << c.name;
        ASSERT_TRUE(run.ui.Click("doctorPanel/OnDoctorCloseButtonClicked")) << c.name;
        EXPECT_FALSE(run.PageShown()) << c.name;
        EXPECT_TRUE(run.engine.Find("OnConnectButtonClicked")->activeInHierarchy()) << c.name;
    }
}

TEST_F(ConsoleDoctor, AConnectedToyAnswers) {
    ConnectToy();
    engine.StepSeconds(0.5);
    Enter();
    EXPECT_EQ(AskDoctor(), "ToyAnswers");
    EXPECT_THAT(Shown("doctorFacts"), HasSubstr("Link up: yes"));
}

TEST_F(ConsoleDoctor, TheToyListShowsEveryToySeenWithItsSignalWhileScanning) {
    world->radio().SetRssi(kVirtualToy, -52);
    Enter();
    AskDoctor();
    // The toy is in range and switched on, yet asking the doctor does not fill this list.
    EXPECT_THAT(Shown("toysSeenList"), HasSubstr("No toy seen yet"));
    // The link stops at the first toy it finds; the page stays open over the log all along.
    ASSERT_TRUE(ui.Click("OnConnectButtonClicked"));
    for (int frame = 0; frame < 600 && !link->IsConnectedToToy(); ++frame)
        engine.StepFrames(1);
    ASSERT_TRUE(link->IsConnectedToToy());
    engine.StepFrames(1);
    EXPECT_THAT(Shown("toysSeenList"), HasSubstr(kVirtualToy + "  connected"));

    // Scanning while the toy is held lists every other toy in range with its signal, as it
    // changes; the toy held does not advertise.
    ScanFor(1);
    // This toy appears after the scan has begun, and no signal is set for it, so the -60 expected
    // below is what a second toy starts with.
    const std::string second = world->radio().AddTestDevice(sim::TestDevice::SecondToy);
    engine.StepSeconds(2);
    EXPECT_THAT(Shown("toysSeenList"), HasSubstr(second + "  -60 dBm"));
    world->radio().SetRssi(second, -66);
    engine.StepSeconds(2);
    std::string shown = Shown("toysSeenList");
    EXPECT_THAT(shown, HasSubstr(kVirtualToy + "  connected"));
    EXPECT_THAT(shown, HasSubstr(second + "  -66 dBm"));
    EXPECT_THAT(shown, Not(HasSubstr("remembered"))) << "no toy has accepted this phone before";

    // Stop scan ends the console's scan: the list keeps the last signals.
    ASSERT_TRUE(ui.Click("OnStopScanButtonClicked"));
    // The new signal of -70 must not reach the list: -66 staying there shows that listening has
    // stopped, while the link to the held toy lives on.
    world->radio().SetRssi(second, -70);
    engine.StepSeconds(2);
    EXPECT_THAT(Shown("toysSeenList"), HasSubstr(second + "  -66 dBm"));
    EXPECT_TRUE(link->IsConnectedToToy());
}

TEST_F(ConsoleDoctor, WithTheSecondToyHeldTheVirtualToyShowsItsSignal) {
    world->radio().SetRssi(kVirtualToy, -52);
    const std::string second = world->radio().AddTestDevice(sim::TestDevice::SecondToy);
    // The remembered address decides which toy the link takes, so it is stored before connecting.
    // The second toy wins although its -60 is weaker than the virtual toy's -52.
    settings->SetString(kelvan::BLEManager::kAcceptedToySetting, second);
    Enter();
    AskDoctor();
    ASSERT_TRUE(ui.Click("OnConnectButtonClicked"));
    for (int frame = 0; frame < 600 && !link->IsConnectedToToy(); ++frame)
        engine.StepFrames(1);
    ASSERT_TRUE(link->IsConnectedToToy());
    ASSERT_EQ(link->GetMACID(), second);
    ScanFor(1);
    const std::string shown = Shown("toysSeenList");
    // A row starts with a star for the remembered toy or a space for another, then gives the
    // address, the signal and the states that apply. Here the held toy still has a signal to show.
    EXPECT_THAT(shown, HasSubstr("* " + second + "  -60 dBm  connected  (remembered)"));
    EXPECT_THAT(shown, HasSubstr("  " + kVirtualToy + "  -52 dBm"));
}

TEST_F(ConsoleDoctor, TheToyThatAcceptedThisPhoneBeforeIsMarked) {
    const std::string second = world->radio().AddTestDevice(sim::TestDevice::SecondToy);
    world->radio().SetRssi(second, -80);
    ConnectToy();
    engine.StepSeconds(0.5);
    // Stored only after the link already holds the virtual toy, so the star has to follow the
    // stored address and not the connection.
    settings->SetString(kelvan::BLEManager::kAcceptedToySetting, second);
    Enter();
    AskDoctor();
    ScanFor(1);
    const std::string shown = Shown("toysSeenList");
    EXPECT_THAT(shown, HasSubstr("* " + second + "  -80 dBm  (remembered)"));
    EXPECT_THAT(shown, HasSubstr("  " + kVirtualToy));
    EXPECT_THAT(shown, Not(HasSubstr("* " + kVirtualToy)));
}

TEST(ConsoleDoctorText, ToysWithoutASignalAndDevicesWithoutANameStillShow) {
    // The link's list first; a signal only the console heard fills in one the link lacks.
    const std::vector<kelvan::ToySeen> merged = kelvan::ConsoleDoctor::Merge(
        {{"AA:00:00:00:00:01", std::nullopt}, {"AA:00:00:00:00:02", -70}},
        {{"AA:00:00:00:00:03", -50}, {"AA:00:00:00:00:01", -40}});
    // Four entries become three: the address ending in 01 has no signal in the first list and
    // takes -40 from the second, 02 keeps its -70, and 03, known to the second list alone, goes to
    // the end.
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].rssi, -40);
    EXPECT_EQ(merged[1].rssi, -70);
    EXPECT_EQ(merged[2].address, "AA:00:00:00:00:03");
    const std::string toys = kelvan::ConsoleDoctor::ToysSeenText(
        {{"AA:00:00:00:00:01", -40}, {"AA:00:00:00:00:02", std::nullopt}}, "AA:00:00:00:00:02");
    EXPECT_EQ(toys, "  AA:00:00:00:00:01  -40 dBm\n* AA:00:00:00:00:02  ? dBm  (remembered)");
    platform::ConnectionFacts facts;
    // A signal of 0 and an empty name both print as a question mark, just as an absent signal does
    // in the toy list.
    facts.seen = {{"AA:00:00:00:00:03", "", 0}};
    const std::string said = kelvan::ConsoleDoctor::FactsText(facts, {});
    EXPECT_THAT(said, HasSubstr("Devices seen: 1\n  ?  AA:00:00:00:00:03  ? dBm"));
}

}  // namespace
}  // namespace consoletest
