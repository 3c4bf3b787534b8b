#pragma once

#include <map>

#include "platform/PictureTextures.h"

namespace backends {

// Run-time pictures kept in memory, for tests to look at what an image would show.
class MemoryPictureTextures : public platform::PictureTextures {
  public:
    TextureId Create(const platform::Picture& picture) override;
    bool Update(TextureId id, const platform::Picture& picture) override;
    void Release(TextureId id) override { pictures_.erase(id); }

    // The picture of a live texture, or nullptr.
    const platform::Picture* Find(TextureId id) const;
    std::size_t LiveCount() const { return pictures_.size(); }

  private:
    std::map<TextureId, platform::Picture> pictures_;
    TextureId next_ = 1;
};

}  // namespace backends
