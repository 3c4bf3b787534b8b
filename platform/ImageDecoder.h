#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/Picture.h"

namespace platform {

// Decodes the picture files the web serves (JPEG, PNG and the others the platform reads).
class ImageDecoder {
  public:
    virtual ~ImageDecoder() = default;

    // The picture, or nullopt when the bytes are none the decoder reads, are damaged, or hold
    // more than maxPixels pixels.
    virtual std::optional<Picture> Decode(std::span<const std::uint8_t> bytes,
                                          std::size_t maxPixels) = 0;
};

}  // namespace platform
