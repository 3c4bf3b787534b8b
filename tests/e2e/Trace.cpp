#include "Trace.h"

#include <utility>

namespace e2e {

namespace {

using Json = nlohmann::json;

// The field at path ("attributes/Expression"), or null when the line has none.
const Json* Field(const Json& line, std::string_view path) {
    const Json* at = &line;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string key(path.substr(0, slash));
        if (!at->is_object()) return nullptr;
        const auto found = at->find(key);
        if (found == at->end()) return nullptr;
        at = &*found;
        if (slash == std::string_view::npos) return at;
        path.remove_prefix(slash + 1);
    }
}

}  // namespace

Where::Where(std::string field, std::string value)
    : Where(Condition{std::move(field), Test::Is, std::move(value)}) {}

Where Where::Has(std::string field) {
    return Where(Condition{std::move(field), Test::Has, ""});
}

Where Where::StartsWith(std::string field, std::string prefix) {
    return Where(Condition{std::move(field), Test::StartsWith, std::move(prefix)});
}

Where Where::EndsWith(std::string field, std::string suffix) {
    return Where(Condition{std::move(field), Test::EndsWith, std::move(suffix)});
}

Where Where::Contains(std::string field, std::string part) {
    return Where(Condition{std::move(field), Test::Contains, std::move(part)});
}

Where Where::And(std::string field, std::string value) const {
    Where both = *this;
    both.conditions_.push_back({std::move(field), Test::Is, std::move(value)});
    return both;
}

bool Where::Matches(const Json& line) const {
    for (const Condition& c : conditions_) {
        const Json* field = Field(line, c.field);
        if (!field) return false;
        if (c.test == Test::Has) continue;
        if (!field->is_string()) return false;
        const std::string& text = field->get_ref<const std::string&>();
        const bool holds = [&] {
            switch (c.test) {
                case Test::Is:
                    return text == c.text;
                case Test::StartsWith:
                    return text.starts_with(c.text);
                case Test::EndsWith:
                    return text.ends_with(c.text);
                case Test::Contains:
                    return text.find(c.text) != std::string::npos;
                case Test::Has:
                    break;
            }
            return true;
        }();
        if (!holds) return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const Where& where) {
    const char* separator = "";
    for (const Where::Condition& c : where.conditions_) {
        out << separator << Json(c.field).dump();
        switch (c.test) {
            case Where::Test::Is:
                out << ":" << Json(c.text).dump();
                break;
            case Where::Test::Has:
                break;
            case Where::Test::StartsWith:
                out << " starting with " << Json(c.text).dump();
                break;
            case Where::Test::EndsWith:
                out << " ending with " << Json(c.text).dump();
                break;
            case Where::Test::Contains:
                out << " containing " << Json(c.text).dump();
                break;
        }
        separator = ", ";
    }
    return out;
}

Trace::Trace(std::vector<std::string> lines) : lines_(std::move(lines)) {
    parsed_.reserve(lines_.size());
    for (const std::string& line : lines_) {
        Json json = Json::parse(line, nullptr, false);
        parsed_.push_back(json.is_object() ? std::move(json) : Json());
    }
}

Trace Trace::FromText(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return Trace(std::move(lines));
}

bool Trace::Holds(std::size_t line, const Where& where) const {
    return line < parsed_.size() && where.Matches(parsed_[line]);
}

std::size_t Trace::IndexOf(const Where& where, std::size_t from) const {
    for (std::size_t i = from; i < parsed_.size(); ++i)
        if (where.Matches(parsed_[i])) return i;
    return npos;
}

bool Trace::HasInOrder(const std::vector<Where>& wheres) const {
    std::size_t line = 0;
    for (const Where& where : wheres) {
        line = IndexOf(where, line);
        if (line == npos) return false;
        ++line;
    }
    return true;
}

int Trace::Count(const Where& where) const {
    int n = 0;
    for (const Json& line : parsed_)
        n += where.Matches(line) ? 1 : 0;
    return n;
}

double Trace::TimeAt(std::size_t line) const {
    if (line >= parsed_.size()) return -1;
    const Json* t = Field(parsed_[line], "t");
    return t && t->is_number() ? t->get<double>() : -1;
}

double Trace::TimeOf(const Where& where, std::size_t from) const {
    const std::size_t line = IndexOf(where, from);
    return line == npos ? -1 : TimeAt(line);
}

std::string Trace::Dump() const {
    std::string all;
    for (const std::string& line : lines_)
        all += line + "\n";
    return all;
}

}  // namespace e2e
