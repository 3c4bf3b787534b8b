#include "drive/MinutesBetween.h"

namespace kelvan {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(int year, int month, int day) {
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int monthFromMarch = month + (month > 2 ? -3 : 9);
    const int dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<long long>(era) * 146097 + dayOfEra - 719468;
}

long long SecondsOf(const DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400LL + t.hour * 3600LL + t.minute * 60LL +
           t.second;
}

}  // namespace

double MinutesBetween(const DateTime& from, const DateTime& to) {
    return static_cast<double>(SecondsOf(to) - SecondsOf(from)) / 60.0;
}

}  // namespace kelvan
