#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Corvax::Core {

// A local calendar date and time to the second, as the core library keeps and stores it.
using DateTime = std::chrono::local_seconds;

// 1 January of year 1, midnight: what a missing or unreadable stored date reads as.
DateTime MinDateTime();
// The local time now, to the second.
DateTime LocalNow();
// Midnight of that day; nothing when it is no real date of years 1 to 9999.
std::optional<DateTime> MakeDate(int year, unsigned month, unsigned day);
// That day at that time of day; nothing when either is not real (no 31 April, no 25:00).
std::optional<DateTime> MakeDateTime(int year, unsigned month, unsigned day, int hour, int minute,
                                     int second);
int YearOf(DateTime dateTime);
unsigned MonthOf(DateTime dateTime);
unsigned DayOf(DateTime dateTime);
// The days of that month in that year (29 for February of a leap year); 0 for no real month.
unsigned DaysInMonth(int year, unsigned month);
// (to - from) in hours, with fractions; negative when to is earlier.
double HoursBetween(DateTime from, DateTime to);

// The stored form: "MM/dd/yyyy HH:mm:ss", e.g. "03/15/2019 10:00:00".
std::string FormatDateTime(DateTime dateTime);
// Reads exactly the stored form; nothing for any other text or an impossible date.
std::optional<DateTime> ParseDateTime(std::string_view text);
// Reads the six numbers month, day, year, hour, minute, second from text split at every '/',
// ' ' and ':' (empty pieces dropped, pieces after the sixth ignored), as the app frame reads its
// stored dates; nothing when there are fewer than six, one is not a number, or they make no
// real date.
std::optional<DateTime> ParseDateTimeLoosely(std::string_view text);

}  // namespace Corvax::Core
