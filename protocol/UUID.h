#pragma once

#include <string>
#include <string_view>

namespace kelvan {

// The full UUID of a 4-character short id such as "1435".
std::string FullUUID(std::string_view uuid);

// Whether two UUIDs name the same thing: short ids are expanded first, case is ignored.
bool IsEqual(std::string_view uuid1, std::string_view uuid2);

}  // namespace kelvan
