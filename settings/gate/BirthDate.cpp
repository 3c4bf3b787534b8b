/*
 * Pure calendar arithmetic for the gate: month keys, month lengths and an age check that shifts
 * the birth date by whole years and compares it with today.
 */
#include "settings/gate/BirthDate.h"

#include <array>

namespace kelvan::BirthDate {

namespace {

constexpr std::array<std::string_view, 12> kMonthKeys = {
    "MONTH_JAN",  "MONTH_FEB", "MONTH_MARCH", "MONTH_APRIL", "MONTH_MAY", "MONTH_JUNE",
    "MONTH_JULY", "MONTH_AUG", "MONTH_SEPT",  "MONTH_OCT",   "MONTH_NOV", "MONTH_DEC"};
constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsGregorianLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

std::string_view MonthKey(int month) {
    if (month < 1 || month > 12) return {};
    return kMonthKeys[static_cast<std::size_t>(month - 1)];
}

int DaysInMonth(int month, int year) {
    if (month < 1 || month > 12) return 0;
    // For years from 1940 to 2099 this agrees with the full Gregorian rule, since 2000 is a leap
    // year.
    if (month == 2 && year % 4 == 0) return 29;
    return kDays[static_cast<std::size_t>(month - 1)];
}

CalendarDay YearsLater(CalendarDay date, int years) {
    date.year += years;
    // Born 29 February 2008, 18 years later gives 28 February 2026.
    if (date.month == 2 && date.day == 29 && !IsGregorianLeapYear(date.year)) date.day = 28;
    return date;
}

bool IsAtLeastYearsOld(CalendarDay birth, CalendarDay today, int years) {
    // CalendarDay compares year, then month, then day, so the order of its fields matters here.
    return YearsLater(birth, years) <= today;
}

}  // namespace kelvan::BirthDate
