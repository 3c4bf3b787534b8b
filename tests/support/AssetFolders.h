#pragma once

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "backends/common/FolderAssetReader.h"
#include "engine/Resources.h"

namespace testsupport {

// Reads the resources from these folders, the first that has a name winning, as the desktop
// app reads its assets folders.
inline void UseAssetFolders(engine::Resources& resources,
                            std::vector<std::filesystem::path> folders) {
    resources.SetReader(std::make_unique<backends::FolderAssetReader>(std::move(folders)));
}

}  // namespace testsupport
