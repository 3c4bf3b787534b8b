#include "engine/Resources.h"

#include <array>
#include <fstream>
#include <iterator>
#include <span>

#include "engine/Log.h"

namespace engine {

namespace {

std::span<const std::string_view> Extensions(ResourceKind kind) {
    static constexpr std::array<std::string_view, 3> sprite{".png", ".jpg", ".svg"};
    static constexpr std::array<std::string_view, 3> text{".txt", ".json", ".csv"};
    static constexpr std::array<std::string_view, 4> audio{".ogg", ".wav", ".flac", ".mp3"};
    static constexpr std::array<std::string_view, 3> video{".webm", ".mp4", ".ogv"};
    static constexpr std::array<std::string_view, 2> font{".ttf", ".otf"};
    static constexpr std::array<std::string_view, 15> any{".png",  ".jpg", ".svg", ".txt",  ".json",
                                                          ".csv",  ".ogg", ".wav", ".flac", ".mp3",
                                                          ".webm", ".mp4", ".ogv", ".ttf",  ".otf"};
    switch (kind) {
        case ResourceKind::Sprite:
            return sprite;
        case ResourceKind::Text:
            return text;
        case ResourceKind::Audio:
            return audio;
        case ResourceKind::Video:
            return video;
        case ResourceKind::Font:
            return font;
        case ResourceKind::Any:
            return any;
    }
    return any;
}

// Resource names are relative paths inside the assets folders and nothing else.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::filesystem::path> Resources::Locate(std::string_view name,
                                                       ResourceKind kind) const {
    if (!IsPlainName(name)) return std::nullopt;
    std::error_code ec;
    for (const auto& folder : folders_) {
        for (std::string_view ext : Extensions(kind)) {
            std::filesystem::path candidate = folder / (std::string(name) + std::string(ext));
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return std::nullopt;
}

void Resources::ReportMissing(std::string_view name) const {
    if (missingSet_.contains(name)) return;
    missingSet_.emplace(name);
    missing_.emplace_back(name);
    Debug::LogWarning("Resource not found: " + std::string(name));
    resourceMissing.Raise(missing_.back());
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name,
                                                     ResourceKind kind) const {
    auto path = Locate(name, kind);
    if (!path) ReportMissing(name);
    return path;
}

bool Resources::Exists(std::string_view name, ResourceKind kind) const {
    return Locate(name, kind).has_value();
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name,
                                                              ResourceKind kind) const {
    auto path = Find(name, kind);
    if (!path) return std::nullopt;
    auto bytes = ReadFile(*path);
    if (!bytes) Debug::LogError("Resource could not be read: " + path->string());
    return bytes;
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
    auto bytes = LoadBytes(name, ResourceKind::Text);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<Vector2> Resources::SpriteSize(std::string_view name) const {
    auto bytes = LoadBytes(name, ResourceKind::Sprite);
    if (!bytes) return std::nullopt;
    return PngSize(*bytes);
}

std::optional<Vector2> PngSize(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::array<std::uint8_t, 8> signature{0x89, 'P',  'N',  'G',
                                                           '\r', '\n', 0x1A, '\n'};
    // Signature, chunk length, "IHDR", width, height.
    if (bytes.size() < 24) return std::nullopt;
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
