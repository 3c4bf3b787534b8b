#include "backends/common/FolderAssetReader.h"

#include <string>
#include <system_error>

#include "backends/common/AssetNames.h"
#include "backends/common/FileAssetStream.h"

namespace backends {

FolderAssetReader::FolderAssetReader(std::vector<std::filesystem::path> folders)
    : folders_(std::move(folders)) {}

std::optional<std::filesystem::path> FolderAssetReader::Locate(std::string_view name,
                                                               platform::AssetKind kind) const {
    // A name is text from the app's tables or a scene; it never leaves the folders.
    if (!IsPlainAssetName(name)) return std::nullopt;
    std::error_code ec;
    for (const auto& folder : folders_) {
        for (std::string_view ext : AssetExtensions(kind)) {
            std::filesystem::path candidate = folder / (std::string(name) + std::string(ext));
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

std::unique_ptr<platform::AssetStream> FolderAssetReader::Open(std::string_view name,
                                                               platform::AssetKind kind) const {
    const auto path = Locate(name, kind);
    if (!path) return nullptr;
    return FileAssetStream::Open(*path);
}

bool FolderAssetReader::Exists(std::string_view name, platform::AssetKind kind) const {
    return Locate(name, kind).has_value();
}

}  // namespace backends
