#pragma once

#include <string_view>

namespace backends {

// Writes every byte to the POSIX file descriptor, carrying on after short writes and
// interruptions; false, with errno set by the failing write, when it cannot.
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);

}  // namespace backends
