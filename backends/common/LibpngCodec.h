#pragma once

#include "platform/PngCodec.h"

namespace backends {

// PNG pictures through libpng's simplified interface.
class LibpngCodec : public platform::PngCodec {
  public:
    std::optional<std::vector<std::uint8_t>> Encode(const platform::Picture& picture) override;
    std::optional<platform::Picture> Decode(std::span<const std::uint8_t> bytes,
                                            std::size_t maxPixels) override;
};

}  // namespace backends
