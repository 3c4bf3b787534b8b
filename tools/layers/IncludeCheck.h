#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/layers/LayerTable.h"

namespace kelvan::layers {

// An include that the layer table does not allow, or a source that no rule covers.
struct LayerViolation {
    std::string file;  // from the repository root
    int line = 0;      // 0: the whole file
    std::string include;
    std::string fault;
};

// "engine/Scene.h:3: #include "app/GameManager.h": engine may not include app".
std::string Describe(const LayerViolation& violation);

// Every quoted include of one source's text ("folder/...") that the table does not allow.
std::vector<LayerViolation> CheckSource(const LayerTable& table, std::string_view file,
                                        std::string_view text);

// Every C++ source under root, checked against the table, in path order. Folders whose name
// starts with '.' and CMake build trees (a folder holding CMakeCache.txt) are left out.
std::vector<LayerViolation> CheckTree(const LayerTable& table, const std::filesystem::path& root);

}  // namespace kelvan::layers
