#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvan {

// A calendar date and time of day, to the second, as the app stores it.
struct DateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;

    // A real date and time (no 31 April, no 25:00).
    bool IsValid() const;
    // The stored form: "MM/dd/yyyy HH:mm:ss", e.g. "03/15/2019 10:00:00".
    std::string ToText() const;
    // The local time now.
    static DateTime Now();
};

// Reads the six numbers month, day, year, hour, minute, second from text split at every '/',
// ' ' and ':' (empty pieces dropped); nullopt when there are fewer than six, one is not a
// number, or they make no real date.
std::optional<DateTime> ParseDateTimeText(std::string_view text);

}  // namespace kelvan
