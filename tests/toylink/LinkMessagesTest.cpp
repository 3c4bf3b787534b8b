#include <gtest/gtest.h>

#include "LinkFixture.h"

namespace toylinktest {
namespace {

using kelvan::BLECodes::SequenceType;
using kelvan::BLECodes::SpecialMode;
using kelvan::BLECodes::SpecialModeState;

struct Messages : LinkFixture {
    void SetUp() override { Connect(); }
};

TEST_F(Messages, GesturesAreKeptAsOneNumberAndRaised) {
    std::vector<Packet> raised;
    (void)link->OnGestureStateReceived.Subscribe(
        [&](kelvan::BLEManager::Bytes data) { raised.emplace_back(data.begin(), data.end()); });
    central->Notify({2, 0x40, 0x00});
    EXPECT_EQ(link->CheckForGesture(), 64);
    central->Notify({2, 0x00, 0x02});
    EXPECT_EQ(link->CheckForGesture(), 512);
    EXPECT_EQ(raised, (std::vector<Packet>{{2, 0x40, 0}, {2, 0, 2}}));
    link->ResetGesture();
    EXPECT_EQ(link->CheckForGesture(), 0);
}

TEST_F(Messages, InfraredSeesOnlyTheExactPattern) {
    struct Case {
        Packet message;
        bool left, right;
    };
    for (const Case& c : {Case{{5, 0x70, 0, 0, 0x70, 0, 0}, true, true},
                          Case{{5, 0x70, 0, 1, 0x70, 0, 0}, false, true},
                          Case{{5, 0, 0, 0, 0, 0, 0}, false, false}}) {
        link->IRStateReceived = false;
        central->Notify(c.message);
        EXPECT_TRUE(link->IRStateReceived);
        EXPECT_EQ(link->_IRLeft, c.left);
        EXPECT_EQ(link->_IRRight, c.right);
    }
}

TEST_F(Messages, ButtonStateTellsTheDock) {
    central->Notify({3, 2, 0});
    EXPECT_TRUE(link->IsDocked());
    EXPECT_NE(std::find(central->logs.begin(), central->logs.end(), "Kelvane is Docked"),
              central->logs.end());
    central->Notify({3, 1, 0});
    EXPECT_FALSE(link->IsDocked());
    EXPECT_NE(std::find(central->logs.begin(), central->logs.end(), "Button data = 3 1 0"),
              central->logs.end());
}

TEST_F(Messages, SequenceEndIsRaisedAndKeptOnlyWithAListener) {
    central->Notify({23, 1, 0xC2, 0});
    EXPECT_EQ(link->EndSequenceId, 0);
    std::vector<std::pair<SequenceType, std::uint16_t>> ended;
    auto id = link->OnSequenceEnded.Subscribe(
        [&](SequenceType t, std::uint16_t n) { ended.emplace_back(t, n); });
    central->Notify({23, 1, 0xC2, 0});
    EXPECT_EQ(
        ended,
        (std::vector<std::pair<SequenceType, std::uint16_t>>{{SequenceType::HIGH_LEVEL, 194}}));
    EXPECT_EQ(link->EndSequenceId, 194);
    link->OnSequenceEnded.Unsubscribe(id);
}

TEST_F(Messages, ChaseFoundIsKeptOnlyWithASpecialModeListener) {
    central->Notify({8, 1, 0});
    EXPECT_FALSE(link->ChaseModeFoundBall);
    std::vector<SpecialMode> modes;
    auto id = link->OnSpecialModeReportingReceived.Subscribe(
        [&](SpecialMode m, SpecialModeState) { modes.push_back(m); });
    central->Notify({8, 3, 1});
    EXPECT_FALSE(link->ChaseModeFoundBall);
    central->Notify({8, 1, 0});
    EXPECT_TRUE(link->ChaseModeFoundBall);
    EXPECT_EQ(modes, (std::vector<SpecialMode>{SpecialMode::GUARD_MODE, SpecialMode::CHASE}));
    EXPECT_NE(std::find(central->logs.begin(), central->logs.end(),
                        "Special Mode Reporting received - mode = CHASE, state = STOPPED"),
              central->logs.end());
    link->OnSpecialModeReportingReceived.Unsubscribe(id);
}

TEST_F(Messages, ATextIsLoggedOnceWhenItsZeroArrivesWhateverComesBetween) {
    std::vector<std::string> lines;
    (void)link->OnToy2AppData.Subscribe([&](const std::string& s) { lines.push_back(s); });
    central->Notify({0x52, 'h'});
    central->Notify({0x51, 'x', 'y'});
    central->Notify({0x52, 'i', 0});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "hi"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "xy"), 0);
    central->Notify({0x51, 0});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "xy"), 1);
}

TEST_F(Messages, AnOpcodeWithoutDecoderOnlyGetsItsRxLine) {
    const std::string before = link->LogString();
    central->Notify({7, 1, 2, 3});
    EXPECT_EQ(link->LogString(), before + "App Rx: 07 01 02 03 \n");
}

TEST_F(Messages, SignedBytesAreRaisedSigned) {
    std::vector<int> speeds, directions;
    (void)link->OnDrivingSpeedReceived.Subscribe([&](std::int8_t s) { speeds.push_back(s); });
    (void)link->OnDrivingDirectionReceived.Subscribe(
        [&](std::int8_t d) { directions.push_back(d); });
    central->Notify({14, 0xF6});
    central->Notify({15, 0x19});
    EXPECT_EQ(speeds, (std::vector<int>{-10}));
    EXPECT_EQ(directions, (std::vector<int>{25}));
    EXPECT_NE(std::find(central->logs.begin(), central->logs.end(), "Driving Speed = 246"),
              central->logs.end());
}

TEST_F(Messages, KeptValuesAndTheirEvents) {
    std::vector<std::string> seen;
    (void)link->OnBatteryLevelReceived.Subscribe(
        [&](std::uint8_t v) { seen.push_back("battery" + std::to_string(v)); });
    (void)link->OnSqueakLevelReceived.Subscribe(
        [&](std::uint8_t v) { seen.push_back("squeak" + std::to_string(v)); });
    (void)link->OnAuthenticationStatusReceived.Subscribe(
        [&](std::uint8_t v) { seen.push_back("auth" + std::to_string(v)); });
    central->Notify({34, 87});
    central->Notify({13, 4});
    central->Notify({4, 1});
    EXPECT_EQ(link->GetBatteryLevel(), 87);
    EXPECT_EQ(link->Global_SqueakLevel, 4);
    EXPECT_TRUE(link->Global_SqueakFlag);
    EXPECT_TRUE(link->GetIsAuthenticated());
    central->Notify({4, 2});
    EXPECT_FALSE(link->GetIsAuthenticated());
    EXPECT_EQ(seen, (std::vector<std::string>{"battery87", "squeak4", "auth1", "auth2"}));
    EXPECT_TRUE(LinkLogHas("BatteryLevel = 87\n"));
}

TEST_F(Messages, PidParametersReachTheClassWideEvent) {
    std::vector<std::uint32_t> values;
    auto id = kelvan::BLEManager::OnPIDParametersReceived().Subscribe(
        [&](std::uint8_t i, std::uint32_t p, std::uint32_t in, std::uint32_t d) {
            values = {i, p, in, d};
        });
    central->Notify({145, 2, 3, 2, 1, 0, 0, 0, 0, 0, 10, 0, 0, 0});
    EXPECT_EQ(values, (std::vector<std::uint32_t>{2, 66051, 0, 10}));
    kelvan::BLEManager::OnPIDParametersReceived().Unsubscribe(id);
}

TEST_F(Messages, AShortMessageChangesNothingAndSaysWhichOpcode) {
    central->Notify({34, 50});
    bool raised = false;
    (void)link->OnBatteryLevelReceived.Subscribe([&](std::uint8_t) { raised = true; });
    central->Notify({34});
    central->Notify({5, 0x70, 0, 0});
    EXPECT_FALSE(raised);
    EXPECT_EQ(link->GetBatteryLevel(), 50);
    EXPECT_FALSE(link->IRStateReceived);
    EXPECT_TRUE(LinkLogHas("App Rx: 22 \n"));
    const bool named =
        std::any_of(central->logs.begin(), central->logs.end(), [](const std::string& l) {
            return l.find("too short") != std::string::npos &&
                   l.find("INDICATE_BATTERY_LEVEL") != std::string::npos;
        });
    EXPECT_TRUE(named);
}

TEST_F(Messages, EveryMessageIsOfferedRawFirstAndAnEmptyOneIsIgnored) {
    std::vector<Packet> raw;
    (void)link->dataFromToyToApp.Subscribe(
        [&](kelvan::BLEManager::Bytes d) { raw.emplace_back(d.begin(), d.end()); });
    const std::string before = link->LogString();
    central->Notify({});
    EXPECT_TRUE(raw.empty());
    EXPECT_EQ(link->LogString(), before);
    central->Notify({34, 9});
    EXPECT_EQ(raw, (std::vector<Packet>{{34, 9}}));
}

TEST_F(Messages, ListenersRunInSubscriptionOrder) {
    std::string order;
    (void)link->OnBatteryLevelReceived.Subscribe([&](std::uint8_t) { order += "a"; });
    (void)link->OnBatteryLevelReceived.Subscribe([&](std::uint8_t) { order += "b"; });
    (void)link->OnBatteryLevelReceived.Subscribe([&](std::uint8_t) { order += "c"; });
    central->Notify({34, 1});
    EXPECT_EQ(order, "abc");
}

}  // namespace
}  // namespace toylinktest
