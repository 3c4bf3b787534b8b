/*
 * Pins the log line for PID parameters: the index in decimal, the gains in lower-case hex.
 */
#include "protocol/SetPIDParametersLog.h"

#include <gtest/gtest.h>

namespace kelvan {
namespace {

TEST(SetPIDParametersLogTest, GainsAreAtLeastFourLowerCaseHexDigits) {
    // 66051 is 0x10203, already five digits and so not padded, while 10 is filled up to 000a.
    EXPECT_EQ(SetPIDParametersLogLine(2, 66051, 0, 10),
              "SetPIDParameters index=2, pValue=10203, iValue=0000, dValue=000a");
}

TEST(SetPIDParametersLogTest, WideGainsKeepEveryDigitAndIndexIsDecimal) {
    EXPECT_EQ(SetPIDParametersLogLine(255, 0xFFFFFFFF, 0xABCD, 0x1000),
              "SetPIDParameters index=255, pValue=ffffffff, iValue=abcd, dValue=1000");
}

}  // namespace
}  // namespace kelvan
