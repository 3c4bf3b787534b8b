/*
 * Checks how connection facts from the platform and the link's own story are turned into a single
 * cause. Several causes can hold at once, so the table fixes their order of precedence as well as
 * each outcome. Every case starts from a healthy situation, a toy seen at -60, and changes just
 * what it is about. A second test covers the string keys and the signal strength that come with
 * the cause.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "doctor/Diagnosis.h"

namespace {

using kelvan::doctor::Cause;
using kelvan::doctor::Diagnose;
using kelvan::doctor::LinkStory;
using platform::ConnectionFacts;
using platform::LinkLoss;

// A healthy starting point: one toy in sight and the other facts at their defaults. With -60 and
// no further change the diagnosis is ToyNearby, as the last case of the table shows.
ConnectionFacts ToySeenAt(int rssi) {
    ConnectionFacts facts;
    facts.seen = {{"AA:BB:CC:DD:EE:01", "Kelvan", rssi}};
    return facts;
}

// Each cause, and what comes first when several hold.
TEST(Diagnosis, NamesTheFirstCauseThatHolds) {
    // `set` spoils the healthy facts, the story or both, and `name` appears in the failure
    // message.
    struct Case {
        const char* name;
        std::function<void(ConnectionFacts&, LinkStory&)> set;
        Cause cause;
    };
    const std::vector<Case> cases = {
        {"no service, though nothing else is known",
         [](ConnectionFacts& f, LinkStory&) {
             // Bluetooth also counts as off here, yet the missing service has to win.
             f.serviceRunning = false;
             f.powered = false;
         },
         Cause::NoBluetoothService},
        {"access refused", [](ConnectionFacts& f, LinkStory&) { f.accessAllowed = false; },
         Cause::AccessDenied},
        {"no adapter, blocked too",
         [](ConnectionFacts& f, LinkStory&) {
             f.adapterPresent = false;
             f.blocked = true;
         },
         Cause::NoAdapter},
        {"blocked shows as off too",
         [](ConnectionFacts& f, LinkStory&) {
             f.blocked = true;
             f.powered = false;
         },
         Cause::Blocked},
        {"off", [](ConnectionFacts& f, LinkStory&) { f.powered = false; }, Cause::BluetoothOff},
        {"off while a link was up",
         [](ConnectionFacts& f, LinkStory& s) {
             // The same radio state as in the case above, but a lost link turns BluetoothOff into
             // LostRadioOff.
             f.powered = false;
             s.lost = true;
         },
         Cause::LostRadioOff},
        {"nothing seen", [](ConnectionFacts& f, LinkStory&) { f.seen.clear(); },
         Cause::ToyNeverSeen},
        {"only look-alikes seen",
         [](ConnectionFacts& f, LinkStory&) {
             // A strong signal of -40 does not help when the name differs, even if only in its
             // capital letter.
             f.seen = {{"AA:00", "kelvan", -40}};
         },
         Cause::ToyNeverSeen},
        {"weak", [](ConnectionFacts& f, LinkStory&) { f.seen[0].rssi = -92; }, Cause::ToyTooWeak},
        {"the stronger of two counts",
         [](ConnectionFacts& f, LinkStory&) {
             // The weak toy comes first in the list, so taking the first entry instead of the
             // strongest would give ToyTooWeak.
             f.seen[0].rssi = -95;
             f.seen.push_back({"AA:BB:CC:DD:EE:02", "Kelvan", -50});
         },
         Cause::ToyNearby},
        {"weak and unanswered",
         [](ConnectionFacts& f, LinkStory&) {
             // Weak signal outranks unanswered connects, since it can explain them.
             f.seen[0].rssi = -92;
             f.connectsUnanswered = 2;
         },
         Cause::ToyTooWeak},
        {"unanswered by the platform",
         [](ConnectionFacts& f, LinkStory&) { f.connectsUnanswered = 1; }, Cause::ToyDidNotAnswer},
        {"unanswered as the link saw it",
         [](ConnectionFacts&, LinkStory& s) { s.connectsUnanswered = 1; }, Cause::ToyDidNotAnswer},
        {"refused", [](ConnectionFacts&, LinkStory& s) { s.refused = true; },
         Cause::ToyRefusedPhone},
        {"waiting for the button while connected",
         [](ConnectionFacts& f, LinkStory&) {
             // An open link alone would mean ToyAnswers; the wait for the button takes precedence.
             f.linkUp = true;
             f.toyWaitsForButton = true;
         },
         Cause::ToyRefusedPhone},
        {"answering", [](ConnectionFacts& f, LinkStory&) { f.linkUp = true; }, Cause::ToyAnswers},
        {"lost, toy off",
         [](ConnectionFacts& f, LinkStory&) { f.lastLoss = LinkLoss::ToySwitchedOff; },
         Cause::LostToySwitchedOff},
        {"lost, out of range",
         [](ConnectionFacts& f, LinkStory&) { f.lastLoss = LinkLoss::OutOfRange; },
         Cause::LostOutOfRange},
        {"lost for no known reason, weak now",
         [](ConnectionFacts& f, LinkStory&) {
             // When the platform gives no reason for the loss, the present signal decides: -90 is
             // read as out of range.
             f.lastLoss = LinkLoss::Unknown;
             f.seen[0].rssi = -90;
         },
         Cause::LostOutOfRange},
        {"lost as the link saw it, toy gone",
         [](ConnectionFacts& f, LinkStory& s) {
             // Nothing in sight would normally be ToyNeverSeen, but a link that was lost shows the
             // toy had been there.
             s.lost = true;
             f.seen.clear();
         },
         Cause::LostToySwitchedOff},
        {"lost as the link saw it, toy strong",
         [](ConnectionFacts&, LinkStory& s) { s.lost = true; }, Cause::LostUnknown},
        {"all well", [](ConnectionFacts&, LinkStory&) {}, Cause::ToyNearby},
    };
    for (const Case& c : cases) {
        // Fresh facts and story for each case, so no change leaks into the next one.
        ConnectionFacts facts = ToySeenAt(-60);
        LinkStory story;
        c.set(facts, story);
        const auto d = Diagnose(facts, story);
        EXPECT_EQ(d.cause, c.cause) << c.name << ": " << kelvan::doctor::CauseName(d.cause);
    }
}

TEST(Diagnosis, GivesTheStringKeysOfTheCauseAndTheStrongestSignal) {
    ConnectionFacts facts = ToySeenAt(-91);
    // The second toy is the stronger one. -88 must be reported instead of -91, and it is still too
    // weak.
    facts.seen.push_back({"AA:BB:CC:DD:EE:02", "Kelvan", -88});
    // The story may be left out when there is no link history to tell.
    const auto d = Diagnose(facts);
    EXPECT_EQ(d.cause, Cause::ToyTooWeak);
    EXPECT_EQ(d.whyKey, "DOCTOR_TOO_WEAK_WHY");
    EXPECT_EQ(d.doKey, "DOCTOR_TOO_WEAK_DO");
    EXPECT_EQ(d.rssi, -88);
    EXPECT_EQ(kelvan::doctor::CauseName(d.cause), "ToyTooWeak");
}

}  // namespace
