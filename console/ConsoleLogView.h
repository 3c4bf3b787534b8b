#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvan {

// What the console's log view shows of the link log: its newest lines that fit the view, each
// packet line ("Tx: ", "App Rx: ") followed by the packet decoded. Only the lines shown are
// read, so a full log costs no more than a short one.
class ConsoleLogView {
  public:
    static constexpr std::size_t MAX_LINES = 28;
    static constexpr std::size_t MAX_LINE_CHARACTERS = 96;

    // The view's rows for the log, oldest first, at most MAX_LINES.
    static std::vector<std::string> Rows(std::string_view log);
    // The rows as one text, each ended by a line break.
    static std::string Render(std::string_view log);
    // The packet of a log line decoded, or empty for a line that holds no packet.
    static std::string Decode(std::string_view line);
};

}  // namespace kelvan
