#include "backends/common/FileAssetStream.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>

namespace backends {

std::unique_ptr<FileAssetStream> FileAssetStream::Open(const std::filesystem::path& path) {
    File file(std::fopen(path.c_str(), "rb"));
    struct stat facts {};
    // A folder opens for reading too, but has no bytes of its own.
    if (!file || ::fstat(::fileno(file.get()), &facts) != 0 || !S_ISREG(facts.st_mode) ||
        facts.st_size < 0)
        return nullptr;
    return std::make_unique<FileAssetStream>(Key{}, std::move(file),
                                             static_cast<std::uint64_t>(facts.st_size));
}

FileAssetStream::FileAssetStream(Key, File file, std::uint64_t size)
    : file_(std::move(file)), size_(size) {}

bool FileAssetStream::Seek(std::uint64_t offset) {
    if (offset > size_) return false;
    if (::fseeko(file_.get(), static_cast<off_t>(offset), SEEK_SET) != 0) {
        atPlace_ = false;
        return false;
    }
    place_ = offset;
    atPlace_ = true;
    return true;
}

std::size_t FileAssetStream::Read(std::span<std::uint8_t> into) {
    const std::uint64_t left = size_ - place_;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), left));
    if (wanted == 0) return 0;
    if (!atPlace_) {
        std::clearerr(file_.get());
        if (::fseeko(file_.get(), static_cast<off_t>(place_), SEEK_SET) != 0) return 0;
        atPlace_ = true;
    }
    const std::size_t got = std::fread(into.data(), 1, wanted, file_.get());
    place_ += got;
    // A file cut short since it was opened, or a read error: the next read looks again.
    if (got < wanted) atPlace_ = false;
    return got;
}

}  // namespace backends
