#pragma once

#include <span>
#include <string_view>

#include "platform/AssetReader.h"

namespace backends {

// The file types a resource of this kind is looked for as, the first found wins.
std::span<const std::string_view> AssetExtensions(platform::AssetKind kind);

// Whether the name is a relative path that stays inside the assets: no leading '/', no '\' or
// NUL, and no empty, "." or ".." part.
bool IsPlainAssetName(std::string_view name);

}  // namespace backends
