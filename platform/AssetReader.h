#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// What a resource is, which decides the file types its name is looked for as.
enum class AssetKind { Sprite, Text, Audio, Video, Font, Any };

// The bytes of one packed resource, read from a place that can be moved: a file on the
// desktop, an entry of the app's package on a phone. Used by one thread at a time.
class AssetStream {
  public:
    virtual ~AssetStream() = default;

    // The resource's length in bytes.
    virtual std::uint64_t Size() const = 0;
    // Where the next read starts, from 0 to Size().
    virtual std::uint64_t Tell() const = 0;
    // Moves the next read to offset bytes from the start; false, with the place unchanged,
    // when offset is past the end.
    virtual bool Seek(std::uint64_t offset) = 0;
    // Copies up to into.size() bytes from the place on and moves past them; fewer near the
    // end, none at the end or when the bytes cannot be read.
    virtual std::size_t Read(std::span<std::uint8_t> into) = 0;
};

// Reads the resources packed with the app by name ("Localization/strings_english"): the
// build's assets folders on the desktop, the app's package on a phone.
class AssetReader {
  public:
    virtual ~AssetReader() = default;

    // The resource at its start, or nullptr when there is none by that name or the name is not
    // a plain relative one. Each call gives a stream of its own.
    virtual std::unique_ptr<AssetStream> Open(std::string_view name, AssetKind kind) const = 0;
    virtual bool Exists(std::string_view name, AssetKind kind) const = 0;
};

// The largest resource read whole; a larger one is read as a stream (a video) or refused.
inline constexpr std::uint64_t kMaxWholeAsset = std::uint64_t{64} << 20;

// Reads until into is full or the stream has no more; how many bytes it read.
inline std::size_t ReadFully(AssetStream& stream, std::span<std::uint8_t> into) {
    std::size_t done = 0;
    while (done < into.size()) {
        const std::size_t got = stream.Read(into.subspan(done));
        if (got == 0 || got > into.size() - done) break;
        done += got;
    }
    return done;
}

// Every byte of the stream from its start; nullopt when one cannot be read or there are more
// than limit.
inline std::optional<std::vector<std::uint8_t>> ReadAll(AssetStream& stream,
                                                        std::uint64_t limit = kMaxWholeAsset) {
    const std::uint64_t size = stream.Size();
    if (size > limit || !stream.Seek(0)) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (ReadFully(stream, bytes) != bytes.size()) return std::nullopt;
    return bytes;
}

}  // namespace platform
