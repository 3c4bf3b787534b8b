#include "engine/ui/RichTextMarkup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace engine {

namespace {

// Longer than any tag the app writes; a '<' further from its '>' is only text.
constexpr std::size_t kMaxTagLength = 256;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<std::uint32_t> ParseHexColor(std::string_view v) {
    v = Unquote(v);
    if (v.empty() || v.front() != '#') return std::nullopt;
    v.remove_prefix(1);
    std::uint32_t value = 0;
    for (char c : v)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value, 16);
    if (error != std::errc{} || end != v.data() + v.size()) return std::nullopt;
    switch (v.size()) {
        case 3: {
            const std::uint32_t r = (value >> 8) & 0xF, g = (value >> 4) & 0xF, b = value & 0xF;
            return (r * 17) << 24 | (g * 17) << 16 | (b * 17) << 8 | 0xFF;
        }
        case 6:
            return value << 8 | 0xFF;
        case 8:
            return value;
        default:
            return std::nullopt;
    }
}

std::optional<std::uint32_t> ParseColor(std::string_view v) {
    struct Named {
        std::string_view name;
        std::uint32_t rgba;
    };
    static constexpr Named kNamed[]{{"white", 0xFFFFFFFF},  {"black", 0x000000FF},
                                    {"red", 0xFF0000FF},    {"green", 0x00FF00FF},
                                    {"blue", 0x0000FFFF},   {"yellow", 0xFFFF00FF},
                                    {"orange", 0xFF8000FF}, {"purple", 0xA020F0FF}};
    for (const auto& named : kNamed)
        if (EqualsIgnoringCase(Unquote(v), named.name)) return named.rgba;
    return ParseHexColor(v);
}

struct Indent {
    float value;
    bool percent;
};

std::optional<Indent> ParseIndent(std::string_view v) {
    v = Unquote(v);
    bool percent = false;
    if (!v.empty() && v.back() == '%') {
        percent = true;
        v.remove_suffix(1);
    } else if (v.size() > 2 && EqualsIgnoringCase(v.substr(v.size() - 2), "px")) {
        v.remove_suffix(2);
    }
    float value = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (v.empty() || error != std::errc{} || end != v.data() + v.size() || value < 0 ||
        value > 100000)
        return std::nullopt;
    return Indent{value, percent};
}

bool IsSpriteValue(std::string_view v) {
    v = Unquote(v);
    return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

bool SameStyle(const RichTextRun& a, const RichTextRun& b) {
    return !a.bullet && !b.bullet && a.bold == b.bold && a.superscript == b.superscript &&
           a.hasColor == b.hasColor && a.color == b.color && a.link == b.link &&
           a.indent == b.indent && a.indentPercent == b.indentPercent;
}

class Parser {
  public:
    RichText Run(std::string_view markup) {
        std::size_t i = 0;
        while (i < markup.size()) {
            if (markup[i] == '<') {
                const std::size_t close = markup.find('>', i + 1);
                const std::size_t nextOpen = markup.find('<', i + 1);
                if (close != std::string_view::npos && close - i <= kMaxTagLength &&
                    (nextOpen == std::string_view::npos || nextOpen > close) &&
                    Apply(markup.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            Append(markup[i]);
            ++i;
        }
        return std::move(out_);
    }

  private:
    // Applies a tag; false when it is not one, so it shows as text.
    bool Apply(std::string_view tag) {
        const bool closing = !tag.empty() && tag.front() == '/';
        if (closing) tag.remove_prefix(1);
        const std::size_t eq = tag.find('=');
        const std::string_view name = tag.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
        const bool hasValue = eq != std::string_view::npos;
        if (closing && hasValue) return false;
        if (EqualsIgnoringCase(name, "b")) return Toggle(bold_, closing, hasValue);
        if (EqualsIgnoringCase(name, "sup")) return Toggle(sup_, closing, hasValue);
        if (EqualsIgnoringCase(name, "i") || EqualsIgnoringCase(name, "u")) return !hasValue;
        if (EqualsIgnoringCase(name, "color")) {
            if (closing) {
                if (!colors_.empty()) colors_.pop_back();
                return true;
            }
            const auto color = ParseColor(value);
            if (!color) return false;
            colors_.push_back(*color);
            return true;
        }
        if (EqualsIgnoringCase(name, "indent")) {
            if (closing) {
                style_.indent = 0;
                style_.indentPercent = false;
                return true;
            }
            const auto indent = ParseIndent(value);
            if (!indent) return false;
            style_.indent = indent->value;
            style_.indentPercent = indent->percent;
            return true;
        }
        if (EqualsIgnoringCase(name, "link")) {
            if (closing) {
                style_.link = -1;
                return true;
            }
            if (!hasValue) return false;
            style_.link = static_cast<int>(out_.linkIds.size());
            out_.linkIds.emplace_back(Unquote(value));
            return true;
        }
        if (EqualsIgnoringCase(name, "sprite") && !closing && IsSpriteValue(value)) {
            RichTextRun bullet = Current();
            bullet.bullet = true;
            out_.runs.push_back(std::move(bullet));
            return true;
        }
        return false;
    }

    static bool Toggle(int& depth, bool closing, bool hasValue) {
        if (hasValue) return false;
        depth = closing ? std::max(0, depth - 1) : depth + 1;
        return true;
    }

    RichTextRun Current() const {
        RichTextRun run = style_;
        run.bold = bold_ > 0;
        run.superscript = sup_ > 0;
        run.hasColor = !colors_.empty();
        if (run.hasColor) run.color = colors_.back();
        return run;
    }

    void Append(char c) {
        RichTextRun run = Current();
        if (!out_.runs.empty() && SameStyle(out_.runs.back(), run)) {
            out_.runs.back().text.push_back(c);
            return;
        }
        run.text.push_back(c);
        out_.runs.push_back(std::move(run));
    }

    RichText out_;
    RichTextRun style_;
    int bold_ = 0;
    int sup_ = 0;
    std::vector<std::uint32_t> colors_;
};

}  // namespace

RichText ParseRichText(std::string_view markup) {
    return Parser().Run(markup);
}

std::vector<std::string> RichTextLinkIds(std::string_view markup) {
    return ParseRichText(markup).linkIds;
}

}  // namespace engine
