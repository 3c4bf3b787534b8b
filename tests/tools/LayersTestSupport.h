#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "tools/layers/LayerTable.h"

namespace kelvan::layers {

inline std::filesystem::path SourceRoot() {
    return KELVAN_SOURCE_DIR;
}

inline std::filesystem::path RealTablePath() {
    return SourceRoot() / "tools" / "layers.txt";
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The table read from text; a test that gets a malformed one fails, naming the fault.
inline LayerTable ParsedTable(std::string_view text) {
    std::string error;
    std::optional<LayerTable> table = LayerTable::Parse(text, error);
    EXPECT_TRUE(table.has_value()) << error;
    return table.value_or(LayerTable{});
}

}  // namespace kelvan::layers
