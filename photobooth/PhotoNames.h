#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvan {

// The photo booth's file names: a millisecond timestamp (from 1970-01-01 08:00:00 UTC) with
// its decimal point written as "-", and ".png".
namespace PhotoNames {

// The milliseconds of the booth's timestamps for Unix milliseconds.
double BoothMilliseconds(double unixMilliseconds);
// The timestamp text: up to 15 significant digits, "." replaced by "-".
std::string Timestamp(double boothMilliseconds);
// Whether the name is one the booth makes, and so a plain file name safe to join to a folder.
bool IsOwnPhotoName(std::string_view name);
// The names of a "SavedPhotoPaths" value; entries that are not the booth's own are logged
// and left out.
std::vector<std::string> Split(std::string_view setting, std::string_view divider);
std::string Join(const std::vector<std::string>& names, std::string_view divider);

}  // namespace PhotoNames

}  // namespace kelvan
