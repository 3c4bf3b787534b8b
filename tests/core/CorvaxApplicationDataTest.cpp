#include "core/CorvaxApplicationData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "backends/headless/MemorySettingsStore.h"

namespace {

using Corvax::Core::CorvaxApplicationData;
using Corvax::Core::MakeDate;
using Corvax::Core::MinDateTime;

TEST(CorvaxApplicationDataTest, AnEmptyStoreReadsAsNoBypassAndMinimumDates) {
    backends::MemorySettingsStore store;
    const CorvaxApplicationData data(store);
    EXPECT_FALSE(data.bypassAgeGate);
    EXPECT_EQ(data.birthday, MinDateTime());
    EXPECT_EQ(data.lockoutStart, MinDateTime());
}

TEST(CorvaxApplicationDataTest, SerializedValuesLoadBackUnchanged) {
    backends::MemorySettingsStore store;
    CorvaxApplicationData written(store);
    written.bypassAgeGate = true;
    written.birthday = *MakeDate(2011, 7, 31) + std::chrono::hours{13} + std::chrono::seconds{7};
    written.lockoutStart = *MakeDate(2024, 2, 29) + std::chrono::minutes{59};
    written.Serialize(store);

    EXPECT_EQ(store.GetInt("APP_DATA_BYPASS_AGE_GATE"), 1);
    EXPECT_EQ(store.GetString("APP_DATA_BDAY"), "07/31/2011 13:00:07");
    EXPECT_EQ(store.GetString("APP_LOCKOUT_START"), "02/29/2024 00:59:00");

    const CorvaxApplicationData read(store);
    EXPECT_TRUE(read.bypassAgeGate);
    EXPECT_EQ(read.birthday, written.birthday);
    EXPECT_EQ(read.lockoutStart, written.lockoutStart);
}

struct StoredBypassCase {
    const char* name;
    int stored;
    bool bypass;
};

void PrintTo(const StoredBypassCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredBypassTest : public ::testing::TestWithParam<StoredBypassCase> {};

TEST_P(StoredBypassTest, AnyPositiveIntegerBypasses) {
    backends::MemorySettingsStore store;
    store.SetInt("APP_DATA_BYPASS_AGE_GATE", GetParam().stored);
    EXPECT_EQ(CorvaxApplicationData(store).bypassAgeGate, GetParam().bypass);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredBypassTest,
                         ::testing::Values(StoredBypassCase{"Zero", 0, false},
                                           StoredBypassCase{"One", 1, true},
                                           StoredBypassCase{"Seven", 7, true},
                                           StoredBypassCase{"Negative", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CorvaxApplicationDataTest, UnreadableStoredValuesReadAsTheirDefaults) {
    backends::MemorySettingsStore store;
    store.SetString("APP_DATA_BYPASS_AGE_GATE", "1");  // text where an integer belongs
    store.SetString("APP_DATA_BDAY", "31/12/2011 10:00:00");
    store.SetInt("APP_LOCKOUT_START", 20240101);
    const CorvaxApplicationData data(store);
    EXPECT_FALSE(data.bypassAgeGate);
    EXPECT_EQ(data.birthday, MinDateTime());
    EXPECT_EQ(data.lockoutStart, MinDateTime());
}

}  // namespace
