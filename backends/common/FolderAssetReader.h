#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/AssetReader.h"

namespace backends {

// The packed resources as files of the desktop build's assets folders: a name is looked for
// with each file type of its kind in each folder, the first folder that has it wins.
class FolderAssetReader : public platform::AssetReader {
  public:
    explicit FolderAssetReader(std::vector<std::filesystem::path> folders);

    std::unique_ptr<platform::AssetStream> Open(std::string_view name,
                                                platform::AssetKind kind) const override;
    bool Exists(std::string_view name, platform::AssetKind kind) const override;

  private:
    std::optional<std::filesystem::path> Locate(std::string_view name,
                                                platform::AssetKind kind) const;

    std::vector<std::filesystem::path> folders_;
};

}  // namespace backends
