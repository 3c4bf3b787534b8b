#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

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
    // Past 255 chrono keeps a month or day as an unspecified value that may pass as real.
    for (unsigned big : {257u, 268u, 4294967295u}) {
        EXPECT_FALSE(MakeDate(2020, big, 1).has_value()) << "month " << big;
        EXPECT_FALSE(MakeDate(2020, 1, big).has_value()) << "day " << big;
    }
}

TEST(DateTimeTest, MakeDateTimeRefusesTimesOfDayThatDoNotExist) {
    EXPECT_EQ(Corvax::Core::MakeDateTime(2019, 3, 15, 22, 4, 5), At(2019, 3, 15, 22, 4, 5));
    for (auto [h, m, s] :
         {std::tuple{24, 0, 0}, {-1, 0, 0}, {0, 60, 0}, {0, -1, 0}, {0, 0, 60}, {0, 0, -1}})
        EXPECT_FALSE(Corvax::Core::MakeDateTime(2019, 3, 15, h, m, s).has_value())
            << h << ":" << m << ":" << s;
    EXPECT_FALSE(Corvax::Core::MakeDateTime(2019, 2, 29, 10, 0, 0).has_value());
}

struct LooseDateCase {
    const char* text;
    std::optional<DateTime> value;
};

class LooseDateTest : public ::testing::TestWithParam<LooseDateCase> {};

TEST_P(LooseDateTest, ReadsTheSixNumbersBetweenTheSeparators) {
    EXPECT_EQ(Corvax::Core::ParseDateTimeLoosely(GetParam().text), GetParam().value)
        << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LooseDateTest,
    ::testing::Values(LooseDateCase{"03/15/2019 10:00:00", At(2019, 3, 15, 10, 0, 0)},
                      LooseDateCase{"3/15/2019 9:4:5", At(2019, 3, 15, 9, 4, 5)},
                      LooseDateCase{"  03//15/2019   10:00:00 ", At(2019, 3, 15, 10, 0, 0)},
                      LooseDateCase{"03/15/2019 10:00:00 17 junk", At(2019, 3, 15, 10, 0, 0)},
                      LooseDateCase{"03:15:2019/10/00/00", At(2019, 3, 15, 10, 0, 0)},
                      LooseDateCase{"01/01/0001 00:00:00", Corvax::Core::MinDateTime()},
                      LooseDateCase{"", std::nullopt}, LooseDateCase{"garbage", std::nullopt},
                      LooseDateCase{"03/15/2019 10:00", std::nullopt},
                      LooseDateCase{"02/30/2019 10:00:00", std::nullopt},
                      LooseDateCase{"13/45/2020 99:00:00", std::nullopt},
                      LooseDateCase{"03/15/2019 24:00:00", std::nullopt},
                      LooseDateCase{"03/15/0000 10:00:00", std::nullopt},
                      LooseDateCase{"03/15/10000 10:00:00", std::nullopt},
                      LooseDateCase{"+3/15/2019 10:00:00", std::nullopt},
                      LooseDateCase{"-1/15/2019 10:00:00", std::nullopt},
                      LooseDateCase{"257/15/2019 10:00:00", std::nullopt},
                      LooseDateCase{"03/15/2019 10:00:0x", std::nullopt},
                      LooseDateCase{"03/15/2019T10:00:00", std::nullopt},
                      LooseDateCase{"99999999999/15/2019 10:00:00", std::nullopt}));

}  // namespace
