#include <variant>

#include "fuzz/FuzzTargets.h"
#include "protocol/TextReassembly.h"
#include "protocol/ToyMessages.h"

namespace kelvan::fuzz {

// A run of notifications, each a length byte and that many bytes (fewer at the end), parsed
// and their text chunks joined as the link does.
void TextReassembly(Bytes data) {
    kelvan::TextReassembly reassembly;
    while (!data.empty()) {
        const std::size_t length = std::min<std::size_t>(data[0], data.size() - 1);
        const Bytes notification = data.subspan(1, length);
        data = data.subspan(1 + length);
        const auto message = kelvan::ToyMessages::Parse(notification);
        const auto* chunk = std::get_if<kelvan::ToyMessages::TextChunk>(&message);
        if (!chunk) continue;
        const auto text = reassembly.Add(chunk->kind, chunk->bytes);
        if (!text) continue;
        // A whole text holds only ASCII and stays within the limit.
        KELVAN_FUZZ_CHECK(text->size() < kelvan::TextReassembly::kMaxBufferBytes + 256);
        for (const char c : *text)
            KELVAN_FUZZ_CHECK(static_cast<unsigned char>(c) <= 127);
        KELVAN_FUZZ_CHECK(!reassembly.droppedOverlong());
    }
}

}  // namespace kelvan::fuzz
