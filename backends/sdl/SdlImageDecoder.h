#pragma once

#include "platform/ImageDecoder.h"

namespace backends {

// Picture files through SDL_image: JPEG and PNG among others.
class SdlImageDecoder : public platform::ImageDecoder {
  public:
    std::optional<platform::Picture> Decode(std::span<const std::uint8_t> bytes,
                                            std::size_t maxPixels) override;
};

}  // namespace backends
