#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"

namespace menutest {
namespace {

// An off panel says why before it is tapped: "not connected" without a toy, "charging" on the
// panels that the dock turns off; a panel that is on shows no badge.
struct MainMenuBadges : MenuFixture {
    // Whether the panel's badge of that name shows; false when it has none.
    bool Shows(const char* panel, const char* badge) {
        const engine::GameObject* found = engine.Find(std::string(panel) + "/" + badge);
        return found && found->activeInHierarchy();
    }
};

TEST_F(MainMenuBadges, OffPanelsCarryTheirReason) {
    struct Expect {
        const char* panel;
        bool notConnected, docked;
    };
    const auto check = [this](const char* when, std::initializer_list<Expect> expects) {
        for (const Expect& e : expects) {
            EXPECT_EQ(Shows(e.panel, "notConnectedBadge"), e.notConnected)
                << e.panel << " " << when;
            EXPECT_EQ(Shows(e.panel, "dockedBadge"), e.docked) << e.panel << " " << when;
        }
    };
    EnterMenu();
    engine.StepFrames(1);
    check("without a toy", {{"BuddyControlPanel", true, false},
                            {"UnderTheHoodPanel", true, false},
                            {"PlayPanel", true, false},
                            {"SettingsPanel", false, false}});
    ConnectToy();
    engine.StepFrames(1);
    check("connected", {{"BuddyControlPanel", false, false},
                        {"UnderTheHoodPanel", false, false},
                        {"PlayPanel", false, false}});
    SetDocked(true);
    engine.StepFrames(1);
    check("docked", {{"BuddyControlPanel", false, true},
                     {"UnderTheHoodPanel", false, false},
                     {"PlayPanel", false, true}});
    SetDocked(false);
    engine.StepFrames(1);
    check("undocked", {{"BuddyControlPanel", false, false}, {"PlayPanel", false, false}});
}

}  // namespace
}  // namespace menutest
