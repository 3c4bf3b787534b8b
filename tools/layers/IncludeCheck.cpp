#include "tools/layers/IncludeCheck.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace kelvan::layers {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 10> kSourceEndings{".h",  ".hh",  ".hpp", ".hxx", ".c",
                                                          ".cc", ".cpp", ".cxx", ".inl", ".ipp"};

bool IsSource(const fs::path& path) {
    const std::string ending = path.extension().string();
    return std::find(kSourceEndings.begin(), kSourceEndings.end(), ending) != kSourceEndings.end();
}

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// The path of a line of the form  #include "path"  (blanks allowed around '#'); nothing for
// any other line.
std::optional<std::string_view> QuotedInclude(std::string_view line) {
    line = SkipBlanks(line);
    if (line.empty() || line.front() != '#') return std::nullopt;
    line = SkipBlanks(line.substr(1));
    constexpr std::string_view kInclude = "include";
    if (line.substr(0, kInclude.size()) != kInclude) return std::nullopt;
    line = SkipBlanks(line.substr(kInclude.size()));
    if (line.empty() || line.front() != '"') return std::nullopt;
    const std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    return line.substr(1, close - 1);
}

// Whether a path steps through "." or "..", which would let "engine/../app/X.h" pass as engine's.
bool StepsAround(std::string_view path) {
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        const std::string_view segment = path.substr(at, end - at);
        if (segment == "." || segment == "..") return true;
        at = end + 1;
    }
    return false;
}

bool IsBuildTree(const fs::path& folder) {
    std::error_code ignored;
    return fs::exists(folder / "CMakeCache.txt", ignored);
}

}  // namespace

std::string Describe(const LayerViolation& violation) {
    std::string text = violation.file;
    if (violation.line > 0) text += ":" + std::to_string(violation.line);
    text += ": ";
    if (!violation.include.empty()) text += "#include \"" + violation.include + "\": ";
    return text + violation.fault;
}

std::vector<LayerViolation> CheckSource(const LayerTable& table, std::string_view file,
                                        std::string_view text) {
    std::vector<LayerViolation> found;
    const std::string folder = table.FolderOf(file);
    if (folder.empty()) {
        found.push_back({std::string(file), 0, "", "the file is in no folder of the layer table"});
        return found;
    }
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const std::optional<std::string_view> include = QuotedInclude(line);
        // A bare name is a file beside the source, in its own folder.
        if (!include || include->find('/') == std::string_view::npos) continue;
        const auto report = [&](std::string fault) {
            found.push_back(
                {std::string(file), lineNumber, std::string(*include), std::move(fault)});
        };
        if (StepsAround(*include)) {
            report("write the path from the repository root, without '.' or '..'");
            continue;
        }
        if (!table.NamesOurFile(*include) || table.Allows(folder, *include)) continue;
        const std::string target = table.FolderOf(*include);
        report(target.empty() ? "the file is in no folder of the layer table"
                              : folder + " may not include " + target);
    }
    return found;
}

std::vector<LayerViolation> CheckTree(const LayerTable& table, const fs::path& root) {
    std::vector<LayerViolation> found;
    std::vector<fs::path> sources;
    std::error_code error;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    if (error) {
        found.push_back({root.string(), 0, "", "the folder cannot be read: " + error.message()});
        return found;
    }
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) break;
        const fs::path& path = it->path();
        if (it->is_directory(error)) {
            if (path.filename().string().starts_with('.') || IsBuildTree(path))
                it.disable_recursion_pending();
        } else if (it->is_regular_file(error) && IsSource(path)) {
            sources.push_back(path);
        }
    }
    if (error) found.push_back({root.string(), 0, "", "the walk stopped: " + error.message()});
    std::sort(sources.begin(), sources.end());

    for (const fs::path& path : sources) {
        const std::string file = path.lexically_relative(root).generic_string();
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        if (!in && !in.eof()) {
            found.push_back({file, 0, "", "the file cannot be read"});
            continue;
        }
        std::vector<LayerViolation> inFile = CheckSource(table, file, text);
        found.insert(found.end(), std::make_move_iterator(inFile.begin()),
                     std::make_move_iterator(inFile.end()));
    }
    return found;
}

}  // namespace kelvan::layers
