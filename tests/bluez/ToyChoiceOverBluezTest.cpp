// Of the toys BlueZ already knows when a scan starts, the central reports the preferred one
// first, then the strongest, so the link connects to the right toy.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/bluez/CentralHarness.h"

namespace blueztest {
namespace {

// The toys found by the latest scan, in the order reported.
std::vector<std::string> FoundSince(const CentralHarness& h, std::size_t from) {
    std::vector<std::string> found;
    for (std::size_t i = from; i < h.events.size(); ++i)
        if (h.events[i].starts_with("found ")) found.push_back(h.events[i].substr(6, 17));
    return found;
}

TEST(ToyChoiceOverBluez, KnownToysComePreferredFirstThenStrongest) {
    struct Case {
        const char* name;
        bool preferSecond;
        int toyRssi;
        bool secondFirst;
    };
    for (const Case& c : {Case{"the stronger, by its signal", false, -48, false},
                          Case{"the stronger second toy", false, -80, true},
                          Case{"the preferred, weaker second toy", true, -48, true}}) {
        CentralHarness h;
        std::string second;
        h.bus.control()
            .callMethod("AddTestDevice")
            .onInterface("org.kelvan.FakeBluez1")
            .withArguments(std::string("second_toy"))
            .storeResultsTo(second);
        h.bus.control()
            .callMethod("SetRssi")
            .onInterface("org.kelvan.FakeBluez1")
            .withArguments(kToy, std::int32_t{c.toyRssi});
        h.Initialize();
        ASSERT_TRUE(h.PumpUntilSeen("initialized")) << c.name;
        // A first scan makes both known to BlueZ.
        h.Scan();
        ASSERT_TRUE(h.PumpUntilSeen("found " + second + " Kelvan")) << c.name;
        ASSERT_TRUE(h.Saw("found " + kToy + " Kelvan")) << c.name;
        h.central->StopScan();
        h.PumpFor(0.1);
        if (c.preferSecond) h.central->PreferPeripheral(second);
        const std::size_t mark = h.events.size();
        h.Scan();
        ASSERT_TRUE(h.Pump([&] { return FoundSince(h, mark).size() >= 2; })) << c.name;
        const auto found = FoundSince(h, mark);
        EXPECT_EQ(found.front(), c.secondFirst ? second : kToy) << c.name;
    }
}

}  // namespace
}  // namespace blueztest
