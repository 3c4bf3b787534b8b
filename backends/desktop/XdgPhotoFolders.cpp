#include "backends/desktop/XdgPhotoFolders.h"

#include <cstdlib>

namespace backends {

XdgPhotoFolders::XdgPhotoFolders(std::filesystem::path dataFolder)
    : data_(std::move(dataFolder)),
      shared_(SharedFolderFor(std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME"))) {}

std::filesystem::path XdgPhotoFolders::SharedFolderFor(const char* picturesDir, const char* home) {
    const std::filesystem::path pictures = picturesDir ? picturesDir : "";
    if (pictures.is_absolute()) return pictures / "Kelvan";
    const std::filesystem::path homeFolder = home ? home : "";
    if (homeFolder.is_absolute()) return homeFolder / "Pictures" / "Kelvan";
    // Without a home there is nowhere shared; the photos stay in the data folder only.
    return {};
}

}  // namespace backends
