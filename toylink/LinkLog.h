#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvan {

// The link's own log: lines joined by line breaks, kept below LIMIT characters by dropping
// the oldest lines. Dropped lines are only skipped at first and removed in bulk later, so an
// append costs the same however full the log is.
class LinkLog {
  public:
    static constexpr std::size_t LIMIT = 10001;

    // Appends the line; returns true when old lines had to go.
    bool Add(std::string_view line);
    // Drops every line.
    void Clear();
    // Every line, each followed by a line break.
    const std::string& text() const;
    std::size_t size() const { return text_.size() - start_; }

  private:
    mutable std::string text_;
    mutable std::size_t start_ = 0;  // where the live text begins; before it, dropped lines
};

}  // namespace kelvan
