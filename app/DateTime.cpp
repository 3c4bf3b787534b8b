#include "app/DateTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <vector>

namespace kelvan {

namespace {

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

bool DateTime::IsValid() const {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    if (day < 1 || day > DaysInMonth(year, month)) return false;
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

std::string DateTime::ToText() const {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour,
                  minute, second);
    return text;
}

DateTime DateTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::optional<DateTime> ParseDateTimeText(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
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
        if (error != std::errc{} || end != pieces[i].data() + pieces[i].size()) return std::nullopt;
    }
    const DateTime d{values[2], values[0], values[1], values[3], values[4], values[5]};
    if (!d.IsValid()) return std::nullopt;
    return d;
}

}  // namespace kelvan
