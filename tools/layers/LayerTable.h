#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvan::layers {

// One edge allowed beyond a folder's rule, and why the design keeps it.
struct LayerException {
    std::string from;
    std::string target;  // a folder, or one file inside one
    std::string reason;
};

// The layer table (tools/layers.txt): which folders the sources of each folder may include.
class LayerTable {
  public:
    // Reads the table's text; nothing on a malformed line, with its number and fault in error.
    [[nodiscard]] static std::optional<LayerTable> Parse(std::string_view text, std::string& error);

    // The folder of the table that holds a repository path (the longest that does); empty when
    // none does.
    std::string FolderOf(std::string_view path) const;
    // Whether an include path starts with one of the table's top-level folders, and so names one
    // of the project's own files rather than a library's.
    bool NamesOurFile(std::string_view includePath) const;
    // Whether a source of `folder` may include `includePath` (a path from the repository root).
    bool Allows(std::string_view folder, std::string_view includePath) const;

    const std::vector<LayerException>& exceptions() const { return exceptions_; }

  private:
    struct Rule {
        bool any = false;
        std::vector<std::string> allowed;
    };

    bool ExceptionAllows(std::string_view folder, std::string_view includePath) const;

    std::map<std::string, Rule, std::less<>> rules_;
    std::vector<LayerException> exceptions_;
};

}  // namespace kelvan::layers
