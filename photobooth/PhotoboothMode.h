#pragma once

namespace kelvan {

// The photo booth's modes.
enum class PhotoboothMode { CameraMode = 0, GalleryMode = 1, StickerMode = 2, Unknown = 3 };

}  // namespace kelvan
