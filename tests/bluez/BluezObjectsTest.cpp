#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/bluez/AdvertisementRecords.h"
#include "backends/bluez/BluezObjects.h"

namespace blueztest {
namespace {

using backends::BluezObjects;
using Properties = BluezObjects::Properties;

const std::string kAdapter = "/org/bluez/hci0";
const std::string kDevice = "/org/bluez/hci0/dev_C0_4B_E1_70_00_01";

// A tree as BlueZ shows it with one connected toy.
BluezObjects Tree() {
    BluezObjects tree;
    tree.Add(kAdapter, {{BluezObjects::kAdapter, {{"Powered", sdbus::Variant(true)}}}});
    tree.Add(kDevice, {{BluezObjects::kDevice,
                        {{"Address", sdbus::Variant(std::string("C0:4B:E1:70:00:01"))},
                         {"Adapter", sdbus::Variant(sdbus::ObjectPath(kAdapter))}}}});
    tree.Add(kDevice + "/service0010",
             {{BluezObjects::kService,
               {{"UUID", sdbus::Variant(std::string("27AD1435-25BE-42B5-814F-655E38EDA5C4"))},
                {"Device", sdbus::Variant(sdbus::ObjectPath(kDevice))}}}});
    tree.Add(kDevice + "/service0010/char0012",
             {{BluezObjects::kCharacteristic,
               {{"UUID", sdbus::Variant(std::string("27ad1383-25be-42b5-814f-655e38eda5c4"))},
                {"Service", sdbus::Variant(sdbus::ObjectPath(kDevice + "/service0010"))}}}});
    return tree;
}

TEST(BluezObjects, FindsTheCharacteristicByItsUuidsInAnyCase) {
    const BluezObjects tree = Tree();
    EXPECT_EQ(tree.Characteristic(kDevice, "27ad1435-25be-42b5-814f-655e38eda5c4",
                                  "27AD1383-25BE-42B5-814F-655E38EDA5C4"),
              kDevice + "/service0010/char0012");
    EXPECT_FALSE(tree.Characteristic(kDevice, "27ad1436-25be-42b5-814f-655e38eda5c4",
                                     "27ad1383-25be-42b5-814f-655e38eda5c4"))
        << "the right characteristic under another service does not count";
}

TEST(BluezObjects, AValueOfTheWrongTypeReadsAsMissing) {
    BluezObjects tree = Tree();
    tree.Change(kAdapter, BluezObjects::kAdapter, {{"Powered", sdbus::Variant(std::string("yes"))}},
                {});
    EXPECT_FALSE(tree.Read<bool>(kAdapter, BluezObjects::kAdapter, "Powered"));
    tree.Change(kDevice, BluezObjects::kDevice, {{"Address", sdbus::Variant(42)}}, {});
    EXPECT_FALSE(tree.DeviceByAddress(kAdapter, "C0:4B:E1:70:00:01"));
}

TEST(BluezObjects, KeepsUpWithChangesAndRemovals) {
    BluezObjects tree = Tree();
    tree.Change(kAdapter, BluezObjects::kAdapter, {{"Powered", sdbus::Variant(false)}}, {});
    EXPECT_EQ(tree.Read<bool>(kAdapter, BluezObjects::kAdapter, "Powered"), false);
    tree.Change(kAdapter, BluezObjects::kAdapter, {}, {"Powered"});
    EXPECT_FALSE(tree.Read<bool>(kAdapter, BluezObjects::kAdapter, "Powered"));
    tree.Remove(kDevice + "/service0010/char0012", {BluezObjects::kCharacteristic});
    EXPECT_TRUE(tree.Characteristics(kDevice + "/service0010").empty());
    // A change for an object that is not there is ignored.
    tree.Change("/org/bluez/hci9", BluezObjects::kAdapter, {{"Powered", sdbus::Variant(true)}}, {});
    EXPECT_FALSE(tree.Has("/org/bluez/hci9", BluezObjects::kAdapter));
}

TEST(BluezObjects, PicksTheNamedAdapterOrTheFirst) {
    BluezObjects tree = Tree();
    tree.Add("/org/bluez/hci1", {{BluezObjects::kAdapter, {}}});
    EXPECT_EQ(tree.Adapter(""), kAdapter);
    EXPECT_EQ(tree.Adapter("hci1"), "/org/bluez/hci1");
    EXPECT_FALSE(tree.Adapter("hci7"));
}

TEST(AdvertisementRecords, HoldFlagsNameAndServicesAndSkipWhatIsNoUuid) {
    const auto bytes =
        backends::AdvertisementRecords("Kelvan", {"27ad1435-25be-42b5-814f-655e38eda5c4", "180f"});
    const std::vector<std::uint8_t> expected{
        2,    0x01, 0x06,                                       // flags
        7,    0x09, 'K',  'e',  'l',  'v',  'a',  'n',          // complete local name
        17,   0x07, 0xC4, 0xA5, 0xED, 0x38, 0x5E, 0x65, 0x4F,   // 128-bit services,
        0x81, 0xB5, 0x42, 0xBE, 0x25, 0x35, 0x14, 0xAD, 0x27};  // least significant first
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(backends::AdvertisementRecords("", {}), (std::vector<std::uint8_t>{2, 0x01, 0x06}));
}

}  // namespace
}  // namespace blueztest
