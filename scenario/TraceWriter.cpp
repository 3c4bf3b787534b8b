#include "scenario/TraceWriter.h"

#include <cstdio>

namespace kelvan::scenario {

void TraceWriter::Write(double time, const nlohmann::ordered_json& fields) {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", time < 0 ? 0.0 : time);
    std::string body = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out_ << "{\"t\":" << t;
    if (body.size() > 2)
        out_ << ',' << std::string_view(body).substr(1);
    else
        out_ << '}';
    out_ << '\n';
    out_.flush();
}

}  // namespace kelvan::scenario
