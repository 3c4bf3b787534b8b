#pragma once

#include "platform/PhotoFolders.h"

namespace backends {

// Photo folders given by the caller (a test's temporary folders, a headless run's data folder).
class FixedPhotoFolders : public platform::PhotoFolders {
  public:
    FixedPhotoFolders(std::filesystem::path privateFolder, std::filesystem::path sharedFolder)
        : private_(std::move(privateFolder)), shared_(std::move(sharedFolder)) {}

    std::filesystem::path PrivateFolder() const override { return private_; }
    std::filesystem::path SharedFolder() const override { return shared_; }

  private:
    std::filesystem::path private_;
    std::filesystem::path shared_;
};

}  // namespace backends
