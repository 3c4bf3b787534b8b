#pragma once

#include <memory>
#include <vector>

#include "platform/AssetReader.h"

namespace backends {

// A packed resource held in memory; streams over the same bytes share them.
class MemoryAssetStream : public platform::AssetStream {
  public:
    explicit MemoryAssetStream(std::shared_ptr<const std::vector<std::uint8_t>> bytes);

    std::uint64_t Size() const override { return bytes_->size(); }
    std::uint64_t Tell() const override { return place_; }
    bool Seek(std::uint64_t offset) override;
    std::size_t Read(std::span<std::uint8_t> into) override;

  private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::size_t place_ = 0;
};

}  // namespace backends
