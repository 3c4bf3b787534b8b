#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace kelvan {

// Remembers the photo file behind a gallery thumbnail, and frees its picture with it.
class PhotoThumbnail : public engine::Component {
  public:
    std::string filepath;  // the full path of the photo file
    std::uint64_t texture = 0;

  protected:
    void OnDestroy() override;
};

}  // namespace kelvan
