#pragma once

#include <cstdint>

#include "platform/Picture.h"

namespace platform {

// Pictures made at run time (a camera frame, a photo, a downloaded thumbnail) shown by
// images through their texture id. Main thread only.
class PictureTextures {
  public:
    using TextureId = std::uint64_t;

    virtual ~PictureTextures() = default;

    // A new texture holding the picture; 0 for an invalid picture.
    virtual TextureId Create(const Picture& picture) = 0;
    // Replaces a texture's picture; false for an unknown id or an invalid picture.
    virtual bool Update(TextureId id, const Picture& picture) = 0;
    // Forgets the texture; an unknown id is ignored.
    virtual void Release(TextureId id) = 0;
};

}  // namespace platform
