/*
 * Picks the newest part of the link log and turns it into rows for the view. Rows walks the log
 * backwards to choose lines, then goes forwards over the chosen ones, cutting each to width and
 * adding what Decode makes of it. Render joins the same rows into one text.
 */
#include "console/ConsoleLogView.h"

#include <vector>

#include "protocol/HexText.h"
#include "protocol/MessageJson.h"

namespace kelvan {

namespace {

constexpr std::string_view kSent = "Tx: ";
constexpr std::string_view kReceived = "App Rx: ";
constexpr std::string_view kDecodedIndent = "    = ";

std::string Cut(std::string_view line) {
    if (line.size() <= ConsoleLogView::MAX_LINE_CHARACTERS) return std::string(line);
    // The dots count towards the limit: a line of 97 keeps its first 93 characters and ends at 96.
    return std::string(line.substr(0, ConsoleLogView::MAX_LINE_CHARACTERS - 3)) + "...";
}

}  // namespace

std::string ConsoleLogView::Decode(std::string_view line) {
    const bool sent = line.starts_with(kSent);
    const bool received = line.starts_with(kReceived);
    if (!sent && !received) return {};
    const std::vector<std::uint8_t> bytes =
        HexTextToBytes(line.substr(sent ? kSent.size() : kReceived.size()));
    // A prefix whose rest yields no bytes counts as no packet, so no decoded row follows.
    if (bytes.empty()) return {};
    return sent ? DescribeAppCommand(bytes) : DescribeToyMessage(bytes).json;
}

std::vector<std::string> ConsoleLogView::Rows(std::string_view log) {
    // Walk back from the end collecting the newest lines; a decoded packet takes two rows.
    std::vector<std::string_view> lines;
    std::size_t rows = 0;
    std::size_t end = log.size();
    // Without this step the closing line break would yield an empty newest row.
    if (end > 0 && log[end - 1] == '\n') --end;
    while (end > 0 && rows < MAX_LINES) {
        const std::size_t start = log.rfind('\n', end - 1);
        const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
        const std::string_view line = log.substr(from, end - from);
        const bool packet = line.starts_with(kSent) || line.starts_with(kReceived);
        // A packet is counted as two rows before it is decoded, so the limit holds whatever Decode
        // returns. At 27 rows a packet ends the walk; no older line is taken in its place, so the
        // rows have no gap.
        if (rows + (packet ? 2 : 1) > MAX_LINES) break;
        rows += packet ? 2 : 1;
        lines.push_back(line);
        if (start == std::string_view::npos) break;
        end = start;
    }
    std::vector<std::string> out;
    out.reserve(rows);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        out.push_back(Cut(*it));
        if (const std::string decoded = Decode(*it); !decoded.empty())
            out.push_back(Cut(std::string(kDecodedIndent) + decoded));
    }
    return out;
}

std::string ConsoleLogView::Render(std::string_view log) {
    std::string out;
    for (const std::string& row : Rows(log)) {
        out += row;
        out += '\n';
    }
    return out;
}

}  // namespace kelvan
