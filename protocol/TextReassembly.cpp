#include "protocol/TextReassembly.h"

namespace kelvan {

namespace {

std::vector<std::uint8_t>* BufferOf(std::array<std::vector<std::uint8_t>, 3>& buffers,
                                    BLECodes::toy2AppOpcodes kind) {
    switch (kind) {
        case BLECodes::toy2AppOpcodes::DEBUG_STRING:
            return &buffers[0];
        case BLECodes::toy2AppOpcodes::LOG_STRING:
            return &buffers[1];
        case BLECodes::toy2AppOpcodes::ERROR_STRING:
            return &buffers[2];
        default:
            return nullptr;
    }
}

}  // namespace

std::string AsciiText(std::span<const std::uint8_t> bytes) {
    std::string text(bytes.size(), '?');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] <= 127) text[i] = static_cast<char>(bytes[i]);
    }
    return text;
}

std::optional<std::string> TextReassembly::Add(BLECodes::toy2AppOpcodes kind,
                                               std::span<const std::uint8_t> chunk) {
    droppedOverlong_ = false;
    std::vector<std::uint8_t>* const buffer = BufferOf(buffers_, kind);
    if (!buffer || chunk.empty()) return std::nullopt;

    const bool ends = chunk.back() == 0;
    if (!ends && buffer->size() + chunk.size() > kMaxBufferBytes) {
        // Released, not just cleared: holding on to its memory is what the limit prevents.
        *buffer = {};
        droppedOverlong_ = true;
        return std::nullopt;
    }
    buffer->insert(buffer->end(), chunk.begin(), chunk.end());
    if (!ends) return std::nullopt;

    std::string text = AsciiText(std::span(*buffer).first(buffer->size() - 1));
    buffer->clear();
    return text;
}

}  // namespace kelvan
