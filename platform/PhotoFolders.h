#pragma once

#include <filesystem>

namespace platform {

// Where the photo booth keeps its photos: the app's private data folder, and the shared
// pictures folder where the person finds them outside the app.
class PhotoFolders {
  public:
    virtual ~PhotoFolders() = default;

    virtual std::filesystem::path PrivateFolder() const = 0;
    virtual std::filesystem::path SharedFolder() const = 0;
};

}  // namespace platform
