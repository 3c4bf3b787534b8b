/*
 * Checks that three views of the toy's sequences agree: the enumerator values, the names HLSName
 * returns for raw ids, and the total count. Hand-written spot checks pin chosen ids, a sweep from
 * 0 to 200 shows that each has its own name, and the last test covers ids beyond the table.
 */
#include "protocol/HLS.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kelvan {
namespace {

TEST(HLSTest, ToyHolds201Sequences) {
    EXPECT_EQ(HLS_COUNT, 201u);
    // Ids start at 0, so 201 sequences end at 200; the count and the last enumerator have to move
    // together.
    EXPECT_EQ(Id(HLS::e_HLS_Wake_04), 200);
}

struct NameCase {
    int id;
    std::string_view name;
};

TEST(HLSTest, NamesSitAtTheirIds) {
    // The ids are written out instead of taken from the enum, so an entry inserted or removed in
    // the middle of the name table shifts the later names and fails here.
    const NameCase cases[] = {
        {0, "e_HLS_Annoyed_01"},
        {3, "e_HLS_BLE_Connected_03"},
        {9, "e_HLS_BabbleBack_06b"},
        {23, "e_HLS_Bumped_08"},
        {36, "e_HLS_Dance_03"},
        {61, "e_HLS_Desk_Docked_01b"},
        {98, "e_HLS_Dizzy_01"},
        {104, "e_HLS_BuddyControlAlarm_01"},
        {105, "e_HLS_Flying_07"},
        {128, "e_HLS_IdleInPlace_10"},
        {129, "e_HLS_LED_AlarmModeActive"},
        {130, "e_HLS_LED_Battery1"},
        {131, "e_HLS_LED_Battery2"},
        {132, "e_HLS_LED_Battery3"},
        {133, "e_HLS_LED_Battery4"},
        {134, "e_HLS_LED_ChargeMe"},
        {135, "e_HLS_LED_EnergyLow"},
        {136, "e_HLS_LED_WaitingToPair"},
        {137, "e_HLS_LeavingDock_01b"},
        {146, "e_HLS_OnNose_03FX"},
        {154, "e_HLS_PlayWithMe_02b"},
        {185, "e_HLS_Startled_04"},
        {187, "e_HLS_Startled_07"},
        {194, "e_HLS_Tickled_03"},
        {195, "e_HLS_Tickled_04"},
        {199, "e_HLS_Wake_03"},
        {200, "e_HLS_Wake_04"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(HLSName(static_cast<std::uint8_t>(c.id)), c.name) << "id " << c.id;
    }
}

TEST(HLSTest, EnumeratorsEqualTheirIds) {
    EXPECT_EQ(Id(HLS::e_HLS_Annoyed_01), 0);
    EXPECT_EQ(Id(HLS::e_HLS_Bumped_08), 23);
    EXPECT_EQ(Id(HLS::e_HLS_LED_AlarmModeActive), 129);
    EXPECT_EQ(Id(HLS::e_HLS_LED_WaitingToPair), 136);
    EXPECT_EQ(Id(HLS::e_HLS_PlayWithMe_02b), 154);
    EXPECT_EQ(Id(HLS::e_HLS_Tickled_04), 195);
}

TEST(HLSTest, EveryIdHasADistinctSequenceName) {
    std::set<std::string_view> names;
    for (int id = 0; id < 201; ++id) {
        const auto name = HLSName(static_cast<std::uint8_t>(id));
        // Stops the test on a missing name, because the next lines dereference the optional.
        ASSERT_TRUE(name) << "id " << id;
        EXPECT_TRUE(name->starts_with("e_HLS_")) << *name;
        names.insert(*name);
    }
    // The set drops duplicates, so two ids sharing a name would leave fewer than 201 entries.
    EXPECT_EQ(names.size(), 201u);
}

TEST(HLSTest, IdsPastTheLastSequenceHaveNoName) {
    // 201 is the first id past the end and 255 the largest a byte can hold, so both edges of the
    // unnamed range are tried.
    for (const int id : {201, 202, 254, 255}) {
        EXPECT_EQ(HLSName(static_cast<std::uint8_t>(id)), std::nullopt) << "id " << id;
    }
}

}  // namespace
}  // namespace kelvan
