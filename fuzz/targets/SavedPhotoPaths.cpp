#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "photobooth/PhotoNames.h"

namespace kelvan::fuzz {

namespace {

constexpr std::size_t kMaxEntries = 10000;

// What makes a name safe to join to the photo folder, checked without the reader's own rule.
bool PlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

void CheckSplit(std::string_view setting, std::string_view divider) {
    const std::vector<std::string> names = PhotoNames::Split(setting, divider);
    KELVAN_FUZZ_CHECK(names.size() <= kMaxEntries);
    bool dividerInside = false;
    for (const std::string& name : names) {
        KELVAN_FUZZ_CHECK(PhotoNames::IsOwnPhotoName(name));
        KELVAN_FUZZ_CHECK(PlainFileName(name));
        KELVAN_FUZZ_CHECK(name.ends_with(".png"));
        KELVAN_FUZZ_CHECK(setting.find(name) != std::string_view::npos);
        if (!divider.empty() && name.find(divider) != std::string::npos) dividerInside = true;
    }
    // Stored and read back, the list is the same, unless the divider could be part of a name.
    if (!divider.empty() && !dividerInside && names.size() < kMaxEntries)
        KELVAN_FUZZ_CHECK(PhotoNames::Split(PhotoNames::Join(names, divider), divider) == names);
}

// A name the booth makes from a timestamp of any time it can see is one it reads back.
void CheckOwnName(Bytes data) {
    double unixMilliseconds = 0;
    if (data.size() < sizeof unixMilliseconds) return;
    std::memcpy(&unixMilliseconds, data.data(), sizeof unixMilliseconds);
    const double booth = PhotoNames::BoothMilliseconds(std::fabs(unixMilliseconds));
    if (!(booth >= 1.0 && booth < 1e14)) return;
    const std::string name = PhotoNames::Timestamp(booth) + ".png";
    KELVAN_FUZZ_CHECK(PhotoNames::IsOwnPhotoName(name));
    KELVAN_FUZZ_CHECK(PhotoNames::Split(name, ",") == std::vector<std::string>{name});
}

}  // namespace

// A "SavedPhotoPaths" value: read with the booth's divider, and with the input's first line as
// the divider for the rest. Every name read is one the booth makes and a plain file name.
void SavedPhotoPaths(Bytes data) {
    const std::string_view text = AsText(data);
    CheckSplit(text, ",");
    const std::size_t newline = text.find('\n');
    if (newline != std::string_view::npos && newline <= 8)
        CheckSplit(text.substr(newline + 1), text.substr(0, newline));
    CheckOwnName(data);
}

}  // namespace kelvan::fuzz
