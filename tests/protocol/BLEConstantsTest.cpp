#include "protocol/BLEConstants.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvan::BLEConstants {
namespace {

TEST(BLEConstantsTest, ToyIsNamedKelvan) {
    EXPECT_EQ(DEVICE_NAME, "Kelvan");
}

TEST(BLEConstantsTest, EveryFullUUIDSharesThePrefixAndSuffix) {
    for (const std::string_view uuid :
         {SERVICE_UUID, SUBSCRIBE_CHARACTERISTIC, WRITE_CHARACTERISTIC}) {
        SCOPED_TRACE(uuid);
        ASSERT_EQ(uuid.size(), 36u);
        EXPECT_TRUE(uuid.starts_with(FULL_UUID_PREFIX));
        EXPECT_TRUE(uuid.ends_with(FULL_UUID_SUFFIX));
    }
    EXPECT_EQ(SERVICE_UUID, "27ad1435-25be-42b5-814f-655e38eda5c4");
    EXPECT_EQ(SUBSCRIBE_CHARACTERISTIC, "27ad1382-25be-42b5-814f-655e38eda5c4");
    EXPECT_EQ(WRITE_CHARACTERISTIC, "27ad1383-25be-42b5-814f-655e38eda5c4");
}

TEST(BLEConstantsTest, LinkTimingMatchesTheToysExpectations) {
    EXPECT_EQ(KEEPALIVE_TX_INTERVAL, 2.0f);
    EXPECT_EQ(BATTERY_LEVEL_INTERVAL, 7.13f);
    EXPECT_EQ(SEC_WAIT_FOR_RESPONSE_WHEN_FOCUS_RESUMED, 2.0f);
    EXPECT_EQ(SEC_DELAY_BEFORE_START_BLE_AFTER_REGAINING_FOCUS, 3.0f);
    EXPECT_EQ(DEVICE_ID_BYTES_FOR_AUTHENTICATION, 12u);
}

}  // namespace
}  // namespace kelvan::BLEConstants
