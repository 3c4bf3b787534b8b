#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/BLECodes.h"

namespace kelvan {

// The bytes as ASCII text; a byte above 127 becomes '?'.
std::string AsciiText(std::span<const std::uint8_t> bytes);

// Joins the toy's text chunks into whole texts, one buffer per text kind (DEBUG_STRING,
// LOG_STRING, ERROR_STRING); a text is complete once a chunk ends with its zero byte.
class TextReassembly {
  public:
    // A buffer that would grow past this without its zero is dropped, so a toy that never
    // ends its text cannot fill the memory.
    static constexpr std::size_t kMaxBufferBytes = 64 * 1024;

    // Appends the chunk (the bytes after the opcode) to its kind's buffer and returns the whole
    // text, without its zero, once the buffer ends with one. Chunks of other kinds are ignored.
    [[nodiscard]] std::optional<std::string> Add(BLECodes::toy2AppOpcodes kind,
                                                 std::span<const std::uint8_t> chunk);

    // Whether the last Add dropped its kind's unfinished text for growing too long.
    bool droppedOverlong() const { return droppedOverlong_; }

  private:
    std::array<std::vector<std::uint8_t>, 3> buffers_;
    bool droppedOverlong_ = false;
};

}  // namespace kelvan
