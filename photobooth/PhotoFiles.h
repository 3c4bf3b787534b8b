#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace kelvan {

// Plain file work of the photo booth, each failure logged with the file and its reason.
namespace PhotoFiles {

inline constexpr std::uintmax_t kMaxPhotoBytes = 32u << 20;
inline constexpr std::size_t kMaxListed = 2000;

// The regular files of the folder, sorted by name, at most kMaxListed.
std::vector<std::filesystem::path> List(const std::filesystem::path& folder);
// The file's bytes; nullopt for a missing, unreadable or larger than kMaxPhotoBytes one.
std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& file);
// Writes the bytes, making the folder when missing; whether that worked.
bool Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
bool Remove(const std::filesystem::path& file);

}  // namespace PhotoFiles

}  // namespace kelvan
