#include "backends/sdl/RichTextPlain.h"

#include <array>

namespace backends {

namespace {

constexpr std::array<std::string_view, 6> kStyleTags{"b", "i", "indent", "sup", "color", "link"};

// The tag's name: after an optional '/', up to '=' or the end.
std::string_view TagName(std::string_view inside) {
    if (!inside.empty() && inside.front() == '/') inside.remove_prefix(1);
    return inside.substr(0, inside.find('='));
}

}  // namespace

std::string RichTextPlain(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t close = text[i] == '<' ? text.find('>', i + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out += text[i++];
            continue;
        }
        const std::string_view inside = text.substr(i + 1, close - i - 1);
        const std::string_view name = TagName(inside);
        bool known = false;
        for (auto tag : kStyleTags)
            known = known || name == tag;
        if (name == "sprite" && inside.front() != '/') {
            out += "\u2022";
        } else if (!known && name != "sprite") {
            out += text[i++];
            continue;
        }
        i = close + 1;
    }
    return out;
}

}  // namespace backends
