/*
 * Feeds arbitrary argument lists to ParseAppOptions and checks that a refusal carries a message
 * and that accepted options have positive sizes, density and frame rate.
 */
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "main/AppOptions.h"

namespace kelvan::fuzz {

// kelvan-app's command line, the input cut into arguments at each zero byte.
void AppOptions(Bytes data) {
    std::vector<std::string> args;
    std::string current;
    for (const std::uint8_t byte : data) {
        if (byte == 0) {
            args.push_back(std::move(current));
            current.clear();
        } else {
            current += static_cast<char>(byte);
        }
    }
    // Bytes after the last zero form a final argument. Empty input still yields one empty
    // argument, while "a" followed by a zero yields just "a".
    if (!current.empty() || args.empty()) args.push_back(std::move(current));
    const auto options = ParseAppOptions(args);
    if (!options) {
        // A refusal says why.
        KELVAN_FUZZ_CHECK(!options.error().text().empty());
        return;
    }
    const kelvan::AppOptions& read = options.value();
    KELVAN_FUZZ_CHECK(read.fps > 0);
    KELVAN_FUZZ_CHECK(read.screenWidth > 0 && read.screenHeight > 0 && read.screenDpi > 0);
    KELVAN_FUZZ_CHECK(read.windowWidth > 0 && read.windowHeight > 0);
}

}  // namespace kelvan::fuzz
