#include "backends/headless/MemoryPictureTextures.h"

namespace backends {

MemoryPictureTextures::TextureId MemoryPictureTextures::Create(const platform::Picture& picture) {
    if (!picture.IsValid()) return 0;
    const TextureId id = next_++;
    pictures_[id] = picture;
    return id;
}

bool MemoryPictureTextures::Update(TextureId id, const platform::Picture& picture) {
    const auto it = pictures_.find(id);
    if (it == pictures_.end() || !picture.IsValid()) return false;
    it->second = picture;
    return true;
}

const platform::Picture* MemoryPictureTextures::Find(TextureId id) const {
    const auto it = pictures_.find(id);
    return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace backends
