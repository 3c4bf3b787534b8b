#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace kelvan {

// The help text of the settings scene, section by section: each row is a string-table key,
// a spacer ("LINE_SPACER") or a picture ("Image_" + its name under "Settings/").
namespace HelpSections {

inline constexpr int NUM_TROUBLESHOOTING_SECTIONS = 10;
inline constexpr std::string_view IMAGE_PREFIX = "Image_";
inline constexpr std::string_view LINE_SPACER = "LINE_SPACER";
// Row 1 of every section is its header.
inline constexpr int HEADER_ROW = 1;

// Rows per section: 5, 5, 5, 5, 12, 6, 5, 5, 5, 5.
const std::array<int, NUM_TROUBLESHOOTING_SECTIONS>& SectionItems();
// The rows of a section; empty for a section number out of range.
const std::vector<std::string_view>& Rows(int section);

}  // namespace HelpSections

}  // namespace kelvan
