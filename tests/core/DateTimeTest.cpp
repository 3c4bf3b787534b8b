#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono;
using Corvax::Core::DateTime;
using Corvax::Core::FormatDateTime;
using Corvax::Core::MakeDate;
using Corvax::Core::ParseDateTime;

DateTime At(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
    return *MakeDate(y, m, d) + hours{hh} + minutes{mm} + seconds{ss};
}

struct StoredDateCase {
    const char* name;
    DateTime value;
    const char* text;
};

void PrintTo(const StoredDateCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredDateTest : public ::testing::TestWithParam<StoredDateCase> {};

TEST_P(StoredDateTest, WritesTheStoredFormAndReadsItBackToTheSameValue) {
    EXPECT_EQ(FormatDateTime(GetParam().value), GetParam().text);
    const std::optional<DateTime> back = ParseDateTime(GetParam().text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, StoredDateTest,
    ::testing::Values(
        StoredDateCase{"MinimumDate", Corvax::Core::MinDateTime(), "01/01/0001 00:00:00"},
        StoredDateCase{"Afternoon", At(2019, 3, 15, 22, 4, 5), "03/15/2019 22:04:05"},
        StoredDateCase{"LeapDay", At(2024, 2, 29, 0, 0, 0), "02/29/2024 00:00:00"},
        StoredDateCase{"LastSecondOfAYear", At(2023, 12, 31, 23, 59, 59), "12/31/2023 23:59:59"},
        StoredDateCase{"LastYear", At(9999, 12, 31, 23, 59, 59), "12/31/9999 23:59:59"}),
    [](const auto& info) { return std::string(info.param.name); });

class UnreadableDateTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UnreadableDateTest, ReadsAsNoDate) {
    EXPECT_FALSE(ParseDateTime(GetParam()).has_value()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Texts, UnreadableDateTest,
                         ::testing::Values("", "garbage", "3/15/2019 22:04:05",
                                           "03/15/2019 22:04:05 ", "03/15/2019T22:04:05",
                                           "02/30/2019 10:00:00", "13/01/2019 10:00:00",
                                           "00/10/2019 10:00:00", "01/01/0000 00:00:00",
                                           "01/01/2019 24:00:00", "01/01/2019 10:60:00",
                                           "01/01/2019 10:00:60", "01/01/2019 1a:00:00",
                                           "+1/01/2019 10:00:00", "02/29/2023 00:00:00"));

TEST(DateTimeTest, HoursBetweenCountsFractionsAndSign) {
    const DateTime start = At(2020, 1, 1, 10, 0, 0);
    EXPECT_DOUBLE_EQ(Corvax::Core::HoursBetween(start, start + minutes{90}), 1.5);
    EXPECT_DOUBLE_EQ(Corvax::Core::HoursBetween(start, start - minutes{30}), -0.5);
}

TEST(DateTimeTest, MakeDateRefusesDaysThatDoNotExist) {
    EXPECT_FALSE(MakeDate(2023, 2, 29).has_value());
    EXPECT_FALSE(MakeDate(0, 1, 1).has_value());
    EXPECT_FALSE(MakeDate(10000, 1, 1).has_value());
    EXPECT_EQ(Corvax::Core::YearOf(*MakeDate(2024, 2, 29)), 2024);
}

}  // namespace
