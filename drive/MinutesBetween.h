#pragma once

#include "app/DateTime.h"

namespace kelvan {

// Minutes from `from` to `to` (negative when `to` is earlier), counting whole calendar days.
double MinutesBetween(const DateTime& from, const DateTime& to);

}  // namespace kelvan
