#pragma once

#include "core/DateTime.h"

namespace kelvan {

// Minutes from `from` to `to`, with fractions; negative when `to` is earlier.
double MinutesBetween(Corvax::Core::DateTime from, Corvax::Core::DateTime to);

}  // namespace kelvan
