/*
 * Releases the thumbnail's texture when the component is destroyed; 0 means there is none to
 * release.
 */
#include "photobooth/PhotoThumbnail.h"

#include "engine/Engine.h"
#include "platform/PictureTextures.h"

namespace kelvan {

void PhotoThumbnail::OnDestroy() {
    if (texture == 0) return;
    if (auto* textures = engine().platform().Get<platform::PictureTextures>())
        textures->Release(texture);
    texture = 0;
}

}  // namespace kelvan
