#include "tools/layers/LayerTable.h"

#include <algorithm>

namespace kelvan::layers {

namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \t\r", start), text.size());
        words.emplace_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

// Whether path is folder itself or lies inside it.
bool Within(std::string_view path, std::string_view folder) {
    return path.size() >= folder.size() && path.substr(0, folder.size()) == folder &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

std::string_view FirstSegment(std::string_view path) {
    return path.substr(0, path.find('/'));
}

}  // namespace

std::optional<LayerTable> LayerTable::Parse(std::string_view text, std::string& error) {
    LayerTable table;
    struct Pending {
        int line;
        std::string name;
        bool wholeFolder;  // a rule allows whole folders; an exception may name one file
    };
    std::vector<Pending> named;  // every folder a rule or an exception names, checked at the end
    std::vector<int> exceptionLines;
    int lineNumber = 0;
    const auto fail = [&](int line, const std::string& fault) {
        error = "line " + std::to_string(line) + ": " + fault;
        return std::nullopt;
    };

    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;

        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return fail(lineNumber, "no ':' in \"" + std::string(line) + "\"");
        const std::string_view head = Trim(line.substr(0, colon));
        const std::string_view tail = Trim(line.substr(colon + 1));

        if (const std::size_t arrow = head.find("->"); arrow != std::string_view::npos) {
            const std::vector<std::string> from = Words(head.substr(0, arrow));
            const std::vector<std::string> to = Words(head.substr(arrow + 2));
            if (from.size() != 1 || to.size() != 1)
                return fail(lineNumber, "an exception names one folder and one target");
            if (tail.empty())
                return fail(lineNumber,
                            "the exception " + from[0] + " -> " + to[0] + " gives no reason");
            table.exceptions_.push_back({from[0], to[0], std::string(tail)});
            exceptionLines.push_back(lineNumber);
            named.push_back({lineNumber, from[0], true});
            named.push_back({lineNumber, to[0], false});
            continue;
        }

        const std::vector<std::string> folders = Words(head);
        const std::vector<std::string> allowed = Words(tail);
        if (folders.empty()) return fail(lineNumber, "a rule names no folder");
        if (allowed.empty()) return fail(lineNumber, "a rule allows nothing: write '-' for that");
        Rule rule;
        if (allowed.size() == 1 && (allowed[0] == "-" || allowed[0] == "*")) {
            rule.any = allowed[0] == "*";
        } else {
            for (const std::string& name : allowed) {
                if (name == "-" || name == "*")
                    return fail(lineNumber, "'" + name + "' stands alone in a rule");
                named.push_back({lineNumber, name, true});
            }
            rule.allowed = allowed;
        }
        for (const std::string& folder : folders) {
            if (folder.empty() || folder.front() == '/' || folder.back() == '/')
                return fail(lineNumber, "\"" + folder + "\" is no folder name");
            if (!table.rules_.emplace(folder, rule).second)
                return fail(lineNumber, folder + " has a second rule");
        }
    }

    for (const Pending& p : named) {
        const std::string folder = table.FolderOf(p.name);
        if (folder.empty()) return fail(p.line, p.name + " is in no folder of the table");
        if (p.wholeFolder && folder != p.name)
            return fail(p.line, p.name + " is no folder of the table");
    }
    for (std::size_t i = 0; i < table.exceptions_.size(); ++i) {
        const LayerException& e = table.exceptions_[i];
        const std::string edge = "the exception " + e.from + " -> " + e.target;
        const Rule& rule = table.rules_.at(e.from);  // a folder of the table, checked above
        // An exception that the rule already covers explains nothing and would hide a change.
        const std::string target = table.FolderOf(e.target);
        const auto& allowed = rule.allowed;
        if (rule.any || target == e.from ||
            std::find(allowed.begin(), allowed.end(), target) != allowed.end())
            return fail(exceptionLines[i], edge + " is already allowed by its rule");
    }
    return table;
}

std::string LayerTable::FolderOf(std::string_view path) const {
    std::string best;
    for (const auto& [folder, rule] : rules_)
        if (Within(path, folder) && folder.size() > best.size()) best = folder;
    return best;
}

bool LayerTable::NamesOurFile(std::string_view includePath) const {
    const std::string_view first = FirstSegment(includePath);
    return std::any_of(rules_.begin(), rules_.end(),
                       [&](const auto& entry) { return FirstSegment(entry.first) == first; });
}

bool LayerTable::Allows(std::string_view folder, std::string_view includePath) const {
    const auto rule = rules_.find(folder);
    if (rule == rules_.end()) return false;
    const std::string target = FolderOf(includePath);
    if (target.empty()) return false;
    if (rule->second.any || target == folder) return true;
    const auto& allowed = rule->second.allowed;
    if (std::find(allowed.begin(), allowed.end(), target) != allowed.end()) return true;
    return ExceptionAllows(folder, includePath);
}

bool LayerTable::ExceptionAllows(std::string_view folder, std::string_view includePath) const {
    return std::any_of(exceptions_.begin(), exceptions_.end(), [&](const LayerException& e) {
        return e.from == folder && Within(includePath, e.target);
    });
}

}  // namespace kelvan::layers
