#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AssetReader.h"

namespace backends {

// Packed resources held in memory, put there by the test or tool that makes the reader: the
// app reads them without any file behind them.
class MemoryAssetReader : public platform::AssetReader {
  public:
    // Adds the resource, or replaces the one of that name and kind; one of kind Any is found
    // as every kind.
    void Put(std::string name, platform::AssetKind kind, std::string_view bytes);

    std::unique_ptr<platform::AssetStream> Open(std::string_view name,
                                                platform::AssetKind kind) const override;
    bool Exists(std::string_view name, platform::AssetKind kind) const override;
    // The names opened so far, in order, once per Open.
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
    const Bytes* Find(std::string_view name, platform::AssetKind kind) const;

    std::map<std::string, std::map<platform::AssetKind, Bytes>, std::less<>> assets_;
    mutable std::vector<std::string> opened_;
};

}  // namespace backends
