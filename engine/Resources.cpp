#include "engine/Resources.h"

#include <array>
#include <span>

#include "engine/Log.h"

namespace engine {

namespace {

// Signature, chunk length, "IHDR", width, height.
constexpr std::size_t kPngHeader = 24;

}  // namespace

void Resources::ReportMissing(std::string_view name) const {
    if (missingSet_.contains(name)) return;
    missingSet_.emplace(name);
    missing_.emplace_back(name);
    Debug::LogWarning("Resource not found: " + std::string(name));
    resourceMissing.Raise(missing_.back());
}

std::unique_ptr<platform::AssetStream> Resources::Open(std::string_view name,
                                                       ResourceKind kind) const {
    auto stream = reader_ ? reader_->Open(name, kind) : nullptr;
    if (stream) return stream;
    if (Exists(name, kind))
        Debug::LogError("Resource could not be read: " + std::string(name));
    else
        ReportMissing(name);
    return nullptr;
}

bool Resources::Exists(std::string_view name, ResourceKind kind) const {
    return reader_ && reader_->Exists(name, kind);
}

bool Resources::Check(std::string_view name, ResourceKind kind) const {
    const bool found = Exists(name, kind);
    if (!found) ReportMissing(name);
    return found;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name,
                                                              ResourceKind kind) const {
    auto stream = Open(name, kind);
    if (!stream) return std::nullopt;
    auto bytes = platform::ReadAll(*stream);
    if (!bytes) Debug::LogError("Resource could not be read: " + std::string(name));
    return bytes;
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
    auto bytes = LoadBytes(name, ResourceKind::Text);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<Vector2> Resources::SpriteSize(std::string_view name) const {
    auto stream = Open(name, ResourceKind::Sprite);
    if (!stream) return std::nullopt;
    std::vector<std::uint8_t> head(kPngHeader);
    head.resize(platform::ReadFully(*stream, head));
    return PngSize(head);
}

std::optional<Vector2> PngSize(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::array<std::uint8_t, 8> signature{0x89, 'P',  'N',  'G',
                                                           '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < kPngHeader) return std::nullopt;
    if (!std::equal(signature.begin(), signature.end(), bytes.begin())) return std::nullopt;
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R')
        return std::nullopt;
    auto be32 = [&](std::size_t at) {
        return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
               (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > (1u << 24) || h > (1u << 24)) return std::nullopt;
    return Vector2{static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
