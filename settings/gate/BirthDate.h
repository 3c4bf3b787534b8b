#pragma once

#include <string_view>

namespace kelvan {

// A calendar day as the parental gate's three drop-downs give it.
struct CalendarDay {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    friend auto operator<=>(const CalendarDay&, const CalendarDay&) = default;
};

// The gate's calendar: the month names' string-table keys, month lengths and the age check.
namespace BirthDate {

inline constexpr int FIRST_YEAR = 1940;

// "MONTH_JAN" ... "MONTH_DEC"; empty for a number outside 1..12.
std::string_view MonthKey(int month);
// Days of the month as the drop-down offers them: February has 29 in a year divisible by 4;
// 0 for a number outside 1..12.
int DaysInMonth(int month, int year);
// The date `years` later; 29 February becomes 28 February when that year is a common one.
CalendarDay YearsLater(CalendarDay date, int years);
// Whether someone born on `birth` is at least `years` old on `today` (a birthday today counts).
bool IsAtLeastYearsOld(CalendarDay birth, CalendarDay today, int years);

}  // namespace BirthDate

}  // namespace kelvan
