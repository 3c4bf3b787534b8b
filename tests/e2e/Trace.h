#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

// Which trace lines a check looks for: each of its conditions on a field must hold. A field
// is a line's own ("scene", "tx") or, written "attributes/Expression", one inside it.
class Where {
  public:
    // Lines whose field is this text: {"scene", "SplashScene"}.
    Where(std::string field, std::string value);
    static Where Has(std::string field);
    static Where StartsWith(std::string field, std::string prefix);
    static Where EndsWith(std::string field, std::string suffix);
    static Where Contains(std::string field, std::string part);

    // And this field is this text too: Where("scene", "PairingScene").And("mode", "additive").
    Where And(std::string field, std::string value) const;

    bool Matches(const nlohmann::json& line) const;
    friend std::ostream& operator<<(std::ostream& out, const Where& where);

  private:
    enum class Test { Is, Has, StartsWith, EndsWith, Contains };
    struct Condition {
        std::string field;
        Test test;
        std::string text;
    };
    explicit Where(Condition condition) : conditions_{std::move(condition)} {}

    std::vector<Condition> conditions_;
};

// A run's trace, each line read as JSON; a line that is no JSON object matches nothing.
class Trace {
  public:
    static constexpr std::size_t npos = std::string::npos;

    Trace() = default;
    explicit Trace(std::vector<std::string> lines);
    // The lines of a trace written to a text, one a line.
    static Trace FromText(std::string_view text);

    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    const nlohmann::json& operator[](std::size_t line) const { return parsed_[line]; }
    const std::string& Text(std::size_t line) const { return lines_[line]; }
    bool Holds(std::size_t line, const Where& where) const;

    // The first line at or after from that matches, or npos.
    std::size_t IndexOf(const Where& where, std::size_t from = 0) const;
    // Whether lines match each one, in this order (others may lie between them).
    bool HasInOrder(const std::vector<Where>& wheres) const;
    int Count(const Where& where) const;
    // The app time of a line ("t"), or -1 without one.
    double TimeAt(std::size_t line) const;
    // The app time of the first line at or after from that matches, or -1.
    double TimeOf(const Where& where, std::size_t from = 0) const;
    // Every line as written, for a failure's message.
    std::string Dump() const;

  private:
    std::vector<std::string> lines_;
    std::vector<nlohmann::json> parsed_;
};

}  // namespace e2e
