#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"

namespace engine {

// What a resource is, which decides the file extensions looked for.
enum class ResourceKind { Sprite, Text, Audio, Video, Font, Any };

// Resources packed with the app, loaded by name ("Localization/strings_english") from the
// assets folders. A name that finds no file is logged once with the name, and reported.
class Resources {
  public:
    void AddFolder(std::filesystem::path folder) { folders_.push_back(std::move(folder)); }
    const std::vector<std::filesystem::path>& folders() const { return folders_; }

    // The file of the resource, or nullopt (logged) when none exists or the name is not a
    // plain relative name.
    std::optional<std::filesystem::path> Find(std::string_view name, ResourceKind kind) const;
    bool Exists(std::string_view name, ResourceKind kind) const;
    std::optional<std::string> LoadText(std::string_view name) const;
    std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name,
                                                       ResourceKind kind) const;
    // The pixel size of a sprite (from its PNG header), or nullopt.
    std::optional<Vector2> SpriteSize(std::string_view name) const;

    // Names asked for that found nothing, in order of first miss.
    const std::vector<std::string>& missing() const { return missing_; }
    mutable Event<const std::string&> resourceMissing;

  private:
    std::optional<std::filesystem::path> Locate(std::string_view name, ResourceKind kind) const;
    void ReportMissing(std::string_view name) const;

    std::vector<std::filesystem::path> folders_;
    mutable std::vector<std::string> missing_;
    mutable std::set<std::string, std::less<>> missingSet_;
};

// Reads the width and height from PNG file bytes; nullopt when they are not a PNG.
std::optional<Vector2> PngSize(const std::vector<std::uint8_t>& bytes);

}  // namespace engine
