#include "scenario/Scenario.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

#include "protocol/HexText.h"

namespace kelvan::scenario {

namespace {

using nlohmann::json;

struct Bad {
    std::string message;
};

const std::set<std::string, std::less<>> kToyActions = {
    "press_button", "pick_up",  "put_down", "knock_over", "upright", "dock",   "undock",
    "power_off",    "power_on", "intruder", "ball",       "battery", "squeak", "obstacle"};

double Number(const json& o, const char* key, double min, double max) {
    const auto it = o.find(key);
    if (it == o.end()) throw Bad{std::string("\"") + key + "\" is missing"};
    if (!it->is_number()) throw Bad{std::string("\"") + key + "\" must be a number"};
    const double v = it->get<double>();
    if (!(v >= min && v <= max))
        throw Bad{std::string("\"") + key + "\" must be between " + std::to_string(min) + " and " +
                  std::to_string(max)};
    return v;
}

std::string Text(const json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end()) throw Bad{std::string("\"") + key + "\" is missing"};
    if (!it->is_string() || it->get<std::string>().empty())
        throw Bad{std::string("\"") + key + "\" must be a non-empty text"};
    return it->get<std::string>();
}

bool Flag(const json& o, const char* key) {
    const auto& v = o.at(key);
    if (!v.is_boolean()) throw Bad{std::string("\"") + key + "\" must be true or false"};
    return v.get<bool>();
}

// Every key of the step must be one the step knows.
void OnlyKeys(const json& o, std::initializer_list<const char*> allowed) {
    for (const auto& [key, value] : o.items()) {
        bool known = false;
        for (const char* a : allowed)
            known = known || key == a;
        if (!known) throw Bad{"unknown key \"" + key + "\""};
    }
}

Step ParseUntil(const json& o) {
    Step s;
    const std::string what = Text(o, "until");
    if (o.contains("timeout")) s.timeout = Number(o, "timeout", 0, 24 * 3600);
    if (what == "shown" || what == "hidden" || what == "interactable" || what == "visible") {
        if (what == "visible")
            OnlyKeys(o, {"until", "object", "link", "timeout"});
        else
            OnlyKeys(o, {"until", "object", "timeout"});
        if (o.contains("link")) s.link = Text(o, "link");
        s.kind = what == "shown"          ? Step::Kind::UntilShown
                 : what == "hidden"       ? Step::Kind::UntilHidden
                 : what == "interactable" ? Step::Kind::UntilInteractable
                                          : Step::Kind::UntilVisible;
        s.target = Text(o, "object");
    } else if (what == "scene") {
        OnlyKeys(o, {"until", "scene", "timeout"});
        s.kind = Step::Kind::UntilScene;
        s.target = Text(o, "scene");
    } else if (what == "tx") {
        OnlyKeys(o, {"until", "hex", "timeout"});
        s.kind = Step::Kind::UntilTx;
        s.target = Text(o, "hex");
        s.packet = HexTextToBytes(s.target);
        if (s.packet.empty()) throw Bad{"\"hex\" holds no hexadecimal digits"};
    } else {
        throw Bad{"\"until\" must be shown, hidden, interactable, visible, scene or tx"};
    }
    return s;
}

Step ParseToy(const json& o) {
    Step s;
    s.kind = Step::Kind::Toy;
    s.target = Text(o, "toy");
    if (!kToyActions.contains(s.target)) throw Bad{"unknown toy action \"" + s.target + "\""};
    const auto at = [&] {
        const auto it = o.find("at");
        if (it == o.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
            !(*it)[1].is_number())
            throw Bad{"\"at\" must be [X, Y] in metres"};
        s.at = {(*it)[0].get<double>(), (*it)[1].get<double>()};
    };
    if (s.target == "ball") {
        OnlyKeys(o, {"toy", "at"});
        at();
    } else if (s.target == "obstacle") {
        OnlyKeys(o, {"toy", "index", "at"});
        const double index = Number(o, "index", 0, 255);
        if (index != std::floor(index)) throw Bad{"\"index\" must be a whole number"};
        s.level = static_cast<int>(index);
        at();
    } else if (s.target == "battery" || s.target == "squeak") {
        OnlyKeys(o, {"toy", "level"});
        s.level = static_cast<int>(Number(o, "level", 0, 255));
    } else {
        OnlyKeys(o, {"toy"});
    }
    return s;
}

Step ParseFaults(const json& o) {
    OnlyKeys(o, {"faults"});
    const auto& f = o.at("faults");
    if (!f.is_object()) throw Bad{"\"faults\" must be an object"};
    OnlyKeys(f, {"drop", "duplicate", "truncate", "disconnect_every", "write_fail", "delay",
                 "delay_seconds", "connect_fail"});
    Step s;
    s.kind = Step::Kind::Faults;
    if (f.contains("drop")) s.faults.drop = Number(f, "drop", 0, 1);
    if (f.contains("duplicate")) s.faults.duplicate = Number(f, "duplicate", 0, 1);
    if (f.contains("truncate")) s.faults.truncate = Number(f, "truncate", 0, 1);
    if (f.contains("disconnect_every"))
        s.faults.disconnectEvery = Number(f, "disconnect_every", 0, 1e6);
    if (f.contains("write_fail")) s.faults.writeFail = Number(f, "write_fail", 0, 1);
    if (f.contains("delay")) s.faults.delay = Number(f, "delay", 0, 1);
    if (f.contains("delay_seconds")) s.faults.delaySeconds = Number(f, "delay_seconds", 0, 60);
    if (f.contains("connect_fail")) s.faults.connectFail = Number(f, "connect_fail", 0, 1);
    return s;
}

Step ParseStep(const json& o) {
    if (!o.is_object()) throw Bad{"a step must be a JSON object"};
    if (o.contains("wait")) {
        OnlyKeys(o, {"wait"});
        Step s;
        s.kind = Step::Kind::Wait;
        s.seconds = Number(o, "wait", 0, 24 * 3600);
        return s;
    }
    if (o.contains("until")) return ParseUntil(o);
    if (o.contains("click")) {
        OnlyKeys(o, {"click", "link"});
        Step s;
        s.kind = o.contains("link") ? Step::Kind::ClickLink : Step::Kind::Click;
        s.target = Text(o, "click");
        if (o.contains("link")) s.link = Text(o, "link");
        return s;
    }
    if (o.contains("scroll")) {
        OnlyKeys(o, {"scroll", "notches"});
        Step s;
        s.kind = Step::Kind::Scroll;
        s.target = Text(o, "scroll");
        s.notches = Number(o, "notches", -1000, 1000);
        return s;
    }
    if (o.contains("hover")) {
        OnlyKeys(o, {"hover"});
        Step s;
        s.kind = Step::Kind::Hover;
        s.target = Text(o, "hover");
        return s;
    }
    if (o.contains("back")) {
        OnlyKeys(o, {"back"});
        if (!Flag(o, "back")) throw Bad{"\"back\" must be true"};
        Step s;
        s.kind = Step::Kind::Back;
        return s;
    }
    if (o.contains("joystick")) {
        OnlyKeys(o, {"joystick"});
        Step s;
        s.kind = Step::Kind::Joystick;
        const auto& v = o.at("joystick");
        if (v.is_null()) return s;
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            throw Bad{"\"joystick\" must be [H, V] or null"};
        const double h = v[0].get<double>(), vv = v[1].get<double>();
        if (h < -1 || h > 1 || vv < -1 || vv > 1)
            throw Bad{"joystick axes must be between -1 and 1"};
        s.stick = std::array<float, 2>{static_cast<float>(h), static_cast<float>(vv)};
        return s;
    }
    for (auto [key, kind] :
         {std::pair{"focus", Step::Kind::Focus}, std::pair{"pause", Step::Kind::Pause},
          std::pair{"bluetooth", Step::Kind::Bluetooth}, std::pair{"draw", Step::Kind::Draw}}) {
        if (!o.contains(key)) continue;
        OnlyKeys(o, {key});
        Step s;
        s.kind = kind;
        s.flag = Flag(o, key);
        return s;
    }
    if (o.contains("permission")) {
        OnlyKeys(o, {"permission"});
        Step s;
        s.kind = Step::Kind::Permission;
        s.target = Text(o, "permission");
        if (s.target != "grant" && s.target != "deny" && s.target != "deny_forever" &&
            s.target != "granted")
            throw Bad{
                "\"permission\" must be grant, deny or deny_forever, or granted for all at once"};
        return s;
    }
    if (o.contains("toy")) return ParseToy(o);
    if (o.contains("faults")) return ParseFaults(o);
    throw Bad{"unknown step"};
}

}  // namespace

std::variant<std::vector<Step>, ParseError> ParseScenario(std::string_view text) {
    std::vector<Step> steps;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.size() > kMaxScenarioLineLength)
            return ParseError{lineNumber,
                              "longer than " + std::to_string(kMaxScenarioLineLength) + " bytes"};
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        try {
            Step step = ParseStep(json::parse(line));
            step.line = lineNumber;
            steps.push_back(std::move(step));
        } catch (const Bad& bad) {
            return ParseError{lineNumber, bad.message};
        } catch (const json::exception& e) {
            return ParseError{lineNumber, std::string("not valid JSON: ") + e.what()};
        }
    }
    if (steps.empty()) return ParseError{0, "the scenario holds no steps"};
    return steps;
}

}  // namespace kelvan::scenario
