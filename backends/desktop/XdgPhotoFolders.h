#pragma once

#include "platform/PhotoFolders.h"

namespace backends {

// The desktop's photo folders: the app's data folder, and "Kelvan" inside the XDG pictures
// folder ($XDG_PICTURES_DIR when it is an absolute path, else ~/Pictures).
class XdgPhotoFolders : public platform::PhotoFolders {
  public:
    explicit XdgPhotoFolders(std::filesystem::path dataFolder);

    std::filesystem::path PrivateFolder() const override { return data_; }
    std::filesystem::path SharedFolder() const override { return shared_; }

    // The shared folder for these environment values (either may be null).
    static std::filesystem::path SharedFolderFor(const char* picturesDir, const char* home);

  private:
    std::filesystem::path data_;
    std::filesystem::path shared_;
};

}  // namespace backends
