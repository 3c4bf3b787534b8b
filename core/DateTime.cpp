/*
 * Converts between calendar fields, text and a count of local seconds, using the std::chrono
 * calendar. Both parsers only split their text into numbers and leave the range checks to
 * MakeDateTime, which passes the day on to MakeDate. Input that makes no real date gives an empty
 * optional, not an exception. The functions share no state.
 */
#include "core/DateTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <vector>

namespace Corvax::Core {

namespace {

using namespace std::chrono;

constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

// The number of the given width of digits at text[at], or -1 when one is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t width) {
    int value = 0;
    // The caller must make sure that at + width lies within the text; ParseDateTime does so by
    // checking the length first. "2019" builds up as 2, 20, 201, 2019.
    for (std::size_t i = at; i < at + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

DateTime MinDateTime() {
    return DateTime{local_days{year{kMinYear} / January / 1}};
}

DateTime LocalNow() {
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 15 March 2019 arrives as 119, 2 and 15.
    const local_days day{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    // A leap second can be reported as 60; holding it at 59 keeps the time from rolling into the
    // next minute.
    return DateTime{day + hours{local.tm_hour} + minutes{local.tm_min} +
                    seconds{local.tm_sec > 59 ? 59 : local.tm_sec}};
}

std::optional<DateTime> MakeDate(int yearNumber, unsigned month, unsigned day) {
    if (yearNumber < kMinYear || yearNumber > kMaxYear) return std::nullopt;
    // chrono keeps a month or day above 255 as an unspecified value, which could pass as real.
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const year_month_day date{year{yearNumber}, std::chrono::month{month}, std::chrono::day{day}};
    // Catches days the month lacks: 29 February 2023 fails here and 29 February 2024 passes.
    if (!date.ok()) return std::nullopt;
    return DateTime{local_days{date}};
}

std::optional<DateTime> MakeDateTime(int yearNumber, unsigned month, unsigned day, int hour,
                                     int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const std::optional<DateTime> date = MakeDate(yearNumber, month, day);
    if (!date) return std::nullopt;
    return *date + hours{hour} + minutes{minute} + seconds{second};
}

int YearOf(DateTime dateTime) {
    // floor goes to the midnight at or before the time, also before 1970, where the count is
    // negative. 18:00 on 31 December 1969 is -21600 seconds and floors to day -1; rounding toward
    // zero would give day 0, in the wrong year.
    return static_cast<int>(year_month_day{floor<days>(dateTime)}.year());
}

unsigned MonthOf(DateTime dateTime) {
    return static_cast<unsigned>(year_month_day{floor<days>(dateTime)}.month());
}

unsigned DayOf(DateTime dateTime) {
    return static_cast<unsigned>(year_month_day{floor<days>(dateTime)}.day());
}

unsigned DaysInMonth(int yearNumber, unsigned month) {
    if (month < 1 || month > 12) return 0;
    const year_month_day_last last{year{yearNumber} / std::chrono::month{month} /
                                   std::chrono::last};
    return static_cast<unsigned>(last.day());
}

double HoursBetween(DateTime from, DateTime to) {
    // The floating-point hour keeps the fraction: 5400 seconds give 1.5.
    return duration<double, std::ratio<3600>>(to - from).count();
}

std::string FormatDateTime(DateTime dateTime) {
    const local_days day = floor<days>(dateTime);
    const year_month_day date{day};
    // As day was floored, the difference runs from 0 up to just under 24 hours and is never
    // negative.
    const hh_mm_ss time{dateTime - day};
    // Years 1 to 9999 give 19 characters and a terminator. Zero padding writes the minimum date as
    // "01/01/0001 00:00:00", which ParseDateTime reads back.
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d",
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(date.year()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    // "MM/dd/yyyy HH:mm:ss"
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // The length of exactly 19 tested above keeps all these positions inside the text.
    const int month = Digits(text, 0, 2);
    const int day = Digits(text, 3, 2);
    const int yearNumber = Digits(text, 6, 4);
    const int hour = Digits(text, 11, 2);
    const int minute = Digits(text, 14, 2);
    const int second = Digits(text, 17, 2);
    // A bad digit in the time needs no test here, as MakeDateTime refuses the -1 it leaves.
    if (month < 0 || day < 0 || yearNumber < 0) return std::nullopt;
    return MakeDateTime(yearNumber, static_cast<unsigned>(month), static_cast<unsigned>(day), hour,
                        minute, second);
}

std::optional<DateTime> ParseDateTimeLoosely(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Runs one step past the last character to close the final piece; the end is tested first, so
    // text[i] is not read there.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/' || text[i] == ' ' || text[i] == ':') {
            if (i > start) pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (pieces.size() < 6) return std::nullopt;
    int values[6];
    for (int i = 0; i < 6; ++i) {
        const auto [end, error] =
            std::from_chars(pieces[i].data(), pieces[i].data() + pieces[i].size(), values[i]);
        // from_chars stops at the first character it cannot use, so the end must be checked too:
        // "12a" would otherwise pass as 12.
        if (error != std::errc{} || end != pieces[i].data() + pieces[i].size()) return std::nullopt;
    }
    // The text has month, day, year, hence the order 2, 0, 1. A negative month or day becomes a
    // huge unsigned number, which MakeDate refuses.
    return MakeDateTime(values[2], static_cast<unsigned>(values[0]),
                        static_cast<unsigned>(values[1]), values[3], values[4], values[5]);
}

}  // namespace Corvax::Core
