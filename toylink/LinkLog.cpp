#include "toylink/LinkLog.h"

namespace kelvan {

bool LinkLog::Add(std::string_view line) {
    text_.append(line);
    text_.push_back('\n');
    if (size() < LIMIT) return false;

    // Usually the first two lines go: everything up to the second line break, searched for
    // from two characters after the first. The newest line always stays; a line longer than
    // the limit by itself keeps its last characters.
    const std::size_t first = text_.find('\n', start_);
    const std::size_t second =
        first + 2 <= text_.size() ? text_.find('\n', first + 2) : std::string::npos;
    if (second != std::string::npos && second + 1 < text_.size())
        start_ = second + 1;
    else if (first + 1 < text_.size())
        start_ = first + 1;
    while (size() >= LIMIT) {
        const std::size_t next = text_.find('\n', start_);
        start_ = next + 1 < text_.size() ? next + 1 : text_.size() - (LIMIT - 1);
    }
    // Removing the dropped lines once they add up to a whole log keeps the cost per append flat.
    if (start_ >= LIMIT) {
        text_.erase(0, start_);
        start_ = 0;
    }
    return true;
}

void LinkLog::Clear() {
    text_.clear();
    start_ = 0;
}

const std::string& LinkLog::text() const {
    if (start_ > 0) {
        text_.erase(0, start_);
        start_ = 0;
    }
    return text_;
}

}  // namespace kelvan
