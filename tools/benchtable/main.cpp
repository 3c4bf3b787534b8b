// kelvan-bench-table TARGETS RESULTS OUT: prints every figure of TARGETS measured in RESULTS
// (Google Benchmark's JSON output) against its goal and writes the same table to OUT as JSON.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/benchtable/BenchTable.h"

namespace {

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    // Only a failed open is reported. An empty file gives an empty text and true.
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: kelvan-bench-table TARGETS RESULTS OUT\n";
        return 2;
    }
    std::string targetsText, resultsText;
    if (!ReadText(argv[1], targetsText) || !ReadText(argv[2], resultsText)) {
        std::cerr << "kelvan-bench-table: cannot read " << argv[1] << " or " << argv[2] << "\n";
        return 2;
    }
    std::string error;
    const auto targets = kelvan::benchtable::ParseTargets(targetsText, error);
    if (!targets) {
        std::cerr << "kelvan-bench-table: " << argv[1] << ": " << error << "\n";
        return 2;
    }
    // With exceptions switched off, bad input comes back as a discarded value, which has to be
    // checked before Evaluate sees it.
    const auto results = nlohmann::json::parse(resultsText, nullptr, false);
    if (results.is_discarded()) {
        std::cerr << "kelvan-bench-table: " << argv[2] << " is not JSON\n";
        return 2;
    }
    const auto rows = kelvan::benchtable::Evaluate(*targets, results);
    // Printed before OUT is opened, so the table is still seen when writing the file fails.
    std::cout << kelvan::benchtable::FormatTable(rows);
    std::ofstream out(argv[3], std::ios::trunc);
    out << kelvan::benchtable::ToJson(rows).dump(2) << "\n";
    // Catches a failed open too, since writing to a stream that did not open fails as well.
    if (!out) {
        std::cerr << "kelvan-bench-table: cannot write " << argv[3] << "\n";
        return 3;
    }
    // Missed goals don't change the exit status: 2 stands for bad arguments or input, 3 for output
    // that could not be written.
    return 0;
}
