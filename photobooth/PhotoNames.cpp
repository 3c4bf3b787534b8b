/*
 * Turns photo times into file-name text and converts a list of photo names to and from one
 * settings string. Split takes in only entries that IsOwnPhotoName accepts, so stored text cannot
 * bring in a path. IsOwnPhotoName must therefore agree with what Timestamp produces.
 */
#include "photobooth/PhotoNames.h"

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"

namespace kelvan::PhotoNames {

namespace {

// Eight hours, or 28,800,000 milliseconds.
constexpr double kEpochOffsetMs = 8.0 * 3600.0 * 1000.0;
// Matches the 15 significant digits that Timestamp prints; change the two together.
constexpr std::size_t kMaxDigits = 15;
constexpr std::size_t kMaxEntries = 10000;
constexpr std::size_t kShownCharacters = 40;

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A bounded, printable form of an outside text for the log.
std::string Shown(std::string_view text) {
    std::string shown;
    for (char c : text.substr(0, kShownCharacters))
        shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > kShownCharacters) shown += "... (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

}  // namespace

double BoothMilliseconds(double unixMilliseconds) {
    return unixMilliseconds - kEpochOffsetMs;
}

// For example, 1699971200123.456 is printed as 1699971200123.46 and becomes "1699971200123-46". A
// whole number of milliseconds gets no dash, because %g drops trailing zeros.
std::string Timestamp(double boothMilliseconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", boothMilliseconds);
    std::string timestamp = text;
    std::replace(timestamp.begin(), timestamp.end(), '.', '-');
    return timestamp;
}

bool IsOwnPhotoName(std::string_view name) {
    constexpr std::string_view extension = ".png";
    if (name.size() <= extension.size() || !name.ends_with(extension)) return false;
    const std::string_view stem = name.substr(0, name.size() - extension.size());
    const std::size_t dash = stem.find('-');
    const std::string_view whole = stem.substr(0, dash);
    const std::string_view fraction =
        dash == std::string_view::npos ? std::string_view{} : stem.substr(dash + 1);
    if (!AllDigits(whole)) return false;
    if (dash != std::string_view::npos && !AllDigits(fraction)) return false;
    // "1699971200123-46.png" has 13 + 2 digits and just passes.
    return whole.size() + fraction.size() <= kMaxDigits;
}

std::vector<std::string> Split(std::string_view setting, std::string_view divider) {
    std::vector<std::string> names;
    if (setting.empty() || divider.empty()) return names;
    std::size_t start = 0;
    // With "|" as divider, "1.png|2.png" gives entries at 0 to 5 and 6 to 11; start then becomes
    // 12, past the size of 11, and the loop ends. A trailing divider yields an empty entry, which
    // is logged and left out.
    while (start <= setting.size() && names.size() < kMaxEntries) {
        const std::size_t end = std::min(setting.find(divider, start), setting.size());
        const std::string_view entry = setting.substr(start, end - start);
        if (IsOwnPhotoName(entry))
            names.emplace_back(entry);
        else
            engine::Debug::LogWarning("Ignoring a saved photo entry that is not a photo name: " +
                                      Shown(entry));
        start = end + divider.size();
    }
    return names;
}

// Puts the divider between names only, so an empty list gives an empty string, which Split turns
// back into an empty list.
std::string Join(const std::vector<std::string>& names, std::string_view divider) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) joined += divider;
        joined += names[i];
    }
    return joined;
}

}  // namespace kelvan::PhotoNames
