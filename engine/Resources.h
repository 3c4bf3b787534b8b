#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "platform/AssetReader.h"

namespace engine {

// What a resource is, which decides the file types looked for.
using ResourceKind = platform::AssetKind;

// Resources packed with the app, read by name ("Localization/strings_english") through the
// platform's asset reader. A name that finds nothing is logged once with the name, and
// reported.
class Resources {
  public:
    // Where the resources come from; without a reader every name is missing.
    void SetReader(std::unique_ptr<const platform::AssetReader> reader) {
        reader_ = std::move(reader);
    }

    // The resource at its start, or nullptr (logged) when none exists, it cannot be opened or
    // the name is not a plain relative name.
    std::unique_ptr<platform::AssetStream> Open(std::string_view name, ResourceKind kind) const;
    bool Exists(std::string_view name, ResourceKind kind) const;
    // Exists, with a missing name logged and reported as by Open.
    bool Check(std::string_view name, ResourceKind kind) const;
    std::optional<std::string> LoadText(std::string_view name) const;
    // The whole resource (up to platform::kMaxWholeAsset bytes), or nullopt (logged).
    std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name,
                                                       ResourceKind kind) const;
    // The pixel size of a sprite (from its PNG header), or nullopt.
    std::optional<Vector2> SpriteSize(std::string_view name) const;

    // Names asked for that found nothing, in order of first miss.
    const std::vector<std::string>& missing() const { return missing_; }
    mutable Event<const std::string&> resourceMissing;

  private:
    void ReportMissing(std::string_view name) const;

    std::unique_ptr<const platform::AssetReader> reader_;
    mutable std::vector<std::string> missing_;
    mutable std::set<std::string, std::less<>> missingSet_;
};

// Reads the width and height from PNG file bytes; nullopt when they are not a PNG.
std::optional<Vector2> PngSize(const std::vector<std::uint8_t>& bytes);

}  // namespace engine
