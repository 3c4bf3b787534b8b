#include "backends/headless/MemoryAssetReader.h"

#include "backends/common/MemoryAssetStream.h"

namespace backends {

void MemoryAssetReader::Put(std::string name, platform::AssetKind kind, std::string_view bytes) {
    assets_[std::move(name)][kind] =
        std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

const MemoryAssetReader::Bytes* MemoryAssetReader::Find(std::string_view name,
                                                        platform::AssetKind kind) const {
    const auto named = assets_.find(name);
    if (named == assets_.end() || named->second.empty()) return nullptr;
    const auto& kinds = named->second;
    if (kind == platform::AssetKind::Any) return &kinds.begin()->second;
    if (const auto it = kinds.find(kind); it != kinds.end()) return &it->second;
    if (const auto it = kinds.find(platform::AssetKind::Any); it != kinds.end()) return &it->second;
    return nullptr;
}

std::unique_ptr<platform::AssetStream> MemoryAssetReader::Open(std::string_view name,
                                                               platform::AssetKind kind) const {
    const Bytes* bytes = Find(name, kind);
    if (!bytes) return nullptr;
    opened_.emplace_back(name);
    return std::make_unique<MemoryAssetStream>(*bytes);
}

bool MemoryAssetReader::Exists(std::string_view name, platform::AssetKind kind) const {
    return Find(name, kind) != nullptr;
}

}  // namespace backends
