#include "backends/common/MemoryAssetStream.h"

#include <algorithm>

namespace backends {

MemoryAssetStream::MemoryAssetStream(std::shared_ptr<const std::vector<std::uint8_t>> bytes)
    : bytes_(bytes ? std::move(bytes) : std::make_shared<const std::vector<std::uint8_t>>()) {}

bool MemoryAssetStream::Seek(std::uint64_t offset) {
    if (offset > bytes_->size()) return false;
    place_ = static_cast<std::size_t>(offset);
    return true;
}

std::size_t MemoryAssetStream::Read(std::span<std::uint8_t> into) {
    const std::size_t count = std::min(into.size(), bytes_->size() - place_);
    std::copy_n(bytes_->begin() + static_cast<std::ptrdiff_t>(place_), count, into.begin());
    place_ += count;
    return count;
}

}  // namespace backends
