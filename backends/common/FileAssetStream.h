#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/AssetReader.h"

namespace backends {

// A packed resource read from its file, its length taken when opened.
class FileAssetStream : public platform::AssetStream {
    struct Key {
        explicit Key() = default;
    };
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using File = std::unique_ptr<std::FILE, FileCloser>;

  public:
    // The stream at the file's start, or nullptr when it is no regular file or cannot be opened.
    static std::unique_ptr<FileAssetStream> Open(const std::filesystem::path& path);
    FileAssetStream(Key, File file, std::uint64_t size);

    std::uint64_t Size() const override { return size_; }
    std::uint64_t Tell() const override { return place_; }
    bool Seek(std::uint64_t offset) override;
    std::size_t Read(std::span<std::uint8_t> into) override;

  private:
    File file_;
    std::uint64_t size_;
    std::uint64_t place_ = 0;
    bool atPlace_ = true;  // false after a failed read, when the file's own place is unknown
};

}  // namespace backends
