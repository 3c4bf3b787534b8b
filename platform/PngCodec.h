#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/Picture.h"

namespace platform {

// PNG encoding and decoding of run-time pictures.
class PngCodec {
  public:
    virtual ~PngCodec() = default;

    // The PNG file bytes of the picture; nullopt for an invalid picture.
    virtual std::optional<std::vector<std::uint8_t>> Encode(const Picture& picture) = 0;
    // The picture in the bytes; nullopt when they are no PNG, are damaged, or hold more than
    // maxPixels pixels.
    virtual std::optional<Picture> Decode(std::span<const std::uint8_t> bytes,
                                          std::size_t maxPixels) = 0;
};

}  // namespace platform
