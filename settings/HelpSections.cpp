#include "settings/HelpSections.h"

namespace kelvan::HelpSections {

namespace {

using Rows_ = std::vector<std::string_view>;

// Spacer, header, spacer, text, spacer.
Rows_ Plain(std::string_view head, std::string_view text) {
    return {LINE_SPACER, head, LINE_SPACER, text, LINE_SPACER};
}

}  // namespace

const std::array<int, NUM_TROUBLESHOOTING_SECTIONS>& SectionItems() {
    static const std::array<int, NUM_TROUBLESHOOTING_SECTIONS> items{5, 5, 5, 5, 12, 6, 5, 5, 5, 5};
    return items;
}

const std::vector<std::string_view>& Rows(int section) {
    static const std::array<Rows_, NUM_TROUBLESHOOTING_SECTIONS> sections{
        Plain("HELP_01_HEAD", "HELP_01_01"),
        Plain("HELP_02_HEAD", "HELP_02_01"),
        Plain("HELP_03_HEAD", "HELP_03_01"),
        Plain("HELP_04_HEAD", "HELP_04_01"),
        Rows_{LINE_SPACER, "HELP_05_HEAD", LINE_SPACER, "HELP_05_01", LINE_SPACER, "HELP_05_02",
              LINE_SPACER, "HELP_05_03", LINE_SPACER, "HELP_05_04", LINE_SPACER,
              "Image_Diagram_PairingButton"},
        Rows_{LINE_SPACER, "HELP_06_HEAD", LINE_SPACER, "HELP_06_01", LINE_SPACER,
              "Image_Diagram_Battery"},
        Plain("HELP_07_HEAD", "HELP_07_01"),
        Plain("HELP_08_HEAD", "HELP_08_01"),
        Plain("HELP_09_HEAD", "HELP_09_01"),
        Plain("HELP_10_HEAD", "HELP_10_01"),
    };
    static const Rows_ none;
    if (section < 0 || section >= NUM_TROUBLESHOOTING_SECTIONS) return none;
    return sections[static_cast<std::size_t>(section)];
}

}  // namespace kelvan::HelpSections
