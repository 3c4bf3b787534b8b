/*
 * Checks the description of the toy that DescribeToy draws from the simulated world: a state line,
 * the playing sequence and sound, the lights, and the battery and squeak levels. Each test brings
 * a world to a known state by the world's control or by commands sent over a connection, then
 * compares the description. A command needs Connect first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "protocol/BLECodes.h"
#include "protocol/Commands.h"
#include "protocol/HLS.h"
#include "tests/toywindow/ToyWorld.h"
#include "toywindow/ToyStatus.h"

namespace toywindowtest {
namespace {

using toywindow::DescribeToy;
using toywindow::kLedLit;
using toywindow::kLedOff;
using toywindow::Rgba;

struct StateCase {
    const char* name;
    std::function<void(ToyWorld&)> before;
    std::string state;
};

TEST(ToyStatus, StateTellsTheLinkFirstThenWhatIsGoingOn) {
    // The state line starts with the link, and further facts follow, separated by a middle dot
    // (U+00B7). A docked, guarding toy thus gives "connected", "docked", "guarding" in that order.
    // The strings are compared whole, so order and spacing count.
    const std::vector<StateCase> cases{
        {"fresh toy", [](ToyWorld&) {}, "advertising"},
        {"switched off", [](ToyWorld& t) { t.world.control().PowerOff(); }, "asleep"},
        {"connected", [](ToyWorld& t) { t.Connect(); }, "connected"},
        {"phone's radio off", [](ToyWorld& t) { t.world.control().RadioOff(); },
         "advertising \u00b7 phone's Bluetooth off"},
        {"held", [](ToyWorld& t) { t.world.control().PickUp(); }, "advertising \u00b7 held"},
        {"fallen on its nose",
         [](ToyWorld& t) { t.world.control().KnockOver(sim::Posture::OnNose); },
         "advertising \u00b7 fallen on its nose"},
        {"docked", [](ToyWorld& t) { t.world.control().Dock(); }, "advertising \u00b7 docked"},
        {"waiting for its button",
         [](ToyWorld& t) {
             t.Connect();
             t.Send(kelvan::Commands::SendAuthenticationRequest(1, "0123456789AB"));
         },
         "connected \u00b7 waiting for its button"},
        {"paired",
         [](ToyWorld& t) {
             t.Connect();
             // Here the button is pressed before the request, so the phone is accepted at once; in
             // the row above nobody presses it and the toy keeps waiting.
             t.world.control().PressPairingButton();
             t.Send(kelvan::Commands::SendAuthenticationRequest(1, "0123456789AB"));
         },
         "connected \u00b7 paired"},
        {"guarding its dock",
         [](ToyWorld& t) {
             t.world.control().Dock();
             t.Connect();
             t.Send(kelvan::Commands::TriggerGuardMode());
         },
         "connected \u00b7 docked \u00b7 guarding"},
        {"left alone after the link",
         [](ToyWorld& t) {
             t.Connect();
             // Runs one second past the firmware's limit without sending anything. The link stays
             // up, but the toy goes back to acting on its own.
             t.Run(sim::Firmware::kAppModeTimeoutSeconds + 1);
         },
         "connected, on its own"},
    };
    for (const StateCase& c : cases) {
        ToyWorld toy;
        c.before(toy);
        EXPECT_EQ(DescribeToy(toy.world).state, c.state) << c.name;
    }
}

TEST(ToyStatus, NamesTheSequenceThatIsPlaying) {
    ToyWorld toy;
    toy.Connect();
    // Every new connection starts with the toy's own greeting.
    EXPECT_EQ(DescribeToy(toy.world).sequence, "e_HLS_BLE_Connected_03");
    toy.Send(kelvan::Commands::PlaySequence(
        static_cast<std::uint8_t>(kelvan::BLECodes::SequenceType::HIGH_LEVEL),
        kelvan::Id(kelvan::HLS::e_HLS_Dance_02)));
    EXPECT_EQ(DescribeToy(toy.world).sequence, "e_HLS_Dance_02");
    toy.Send(kelvan::Commands::StopSequenceAll());
    // With nothing playing the name is empty, not a placeholder.
    EXPECT_EQ(DescribeToy(toy.world).sequence, "");
}

TEST(ToyStatus, NamesWhatTheAudioChannelsPlay) {
    ToyWorld toy;
    toy.Connect();
    toy.Send(kelvan::Commands::StartAudioPlaylist(kelvan::Id(kelvan::HLS::e_HLS_Squeak_02)));
    // A playlist shows up in sound, a field separate from sequence.
    EXPECT_EQ(DescribeToy(toy.world).sound, "e_HLS_Squeak_02");
}

TEST(ToyStatus, SequenceIdsPastTheCatalogueAreShownAsNumbers) {
    EXPECT_EQ(toywindow::SequenceName(kelvan::Id(kelvan::HLS::e_HLS_Wake_04)), "e_HLS_Wake_04");
    // The last id with a name; HLS_COUNT itself is the first shown as a number.
    EXPECT_EQ(toywindow::SequenceName(kelvan::HLS_COUNT - 1),
              *kelvan::HLSName(kelvan::HLS_COUNT - 1));
    EXPECT_EQ(toywindow::SequenceName(kelvan::HLS_COUNT),
              "sequence " + std::to_string(kelvan::HLS_COUNT));
    // 256 would become 0 if the id were cut to one byte, so this shows that the full 16 bits are
    // kept.
    EXPECT_EQ(toywindow::SequenceName(256), "sequence 256");
    EXPECT_EQ(toywindow::SequenceName(0xFFFF), "sequence 65535");
}

TEST(ToyStatus, LightsShowTheirIntensity) {
    ToyWorld toy;
    toy.Connect();
    // Each light takes three values, starting with its index and intensity: light 0 at 255, light
    // 1 at 0 and light 2 at 128.
    toy.Send(kelvan::Commands::SetLED(0, 255, 0, 1, 0, 0, 2, 128, 0));
    const auto status = DescribeToy(toy.world);
    EXPECT_EQ(status.leds[0], kLedLit);
    EXPECT_EQ(status.leds[1], kLedOff);
    const Rgba half = status.leds[2];
    // Only the order is checked, strictly between off and lit, so the exact blend may change.
    EXPECT_GT(half.g, kLedOff.g);
    EXPECT_LT(half.g, kLedLit.g);
}

TEST(ToyStatus, BatteryAndSqueakAreTheToysOwn) {
    ToyWorld toy;
    toy.world.control().SetBatteryLevel(42.7);
    toy.world.control().SetSqueakLevel(4);
    const auto status = DescribeToy(toy.world);
    // The fraction is dropped: 42.7 shows as 42, where rounding would give 43.
    EXPECT_EQ(status.batteryPercent, 42);
    EXPECT_EQ(status.squeakLevel, 4);
}

}  // namespace
}  // namespace toywindowtest
