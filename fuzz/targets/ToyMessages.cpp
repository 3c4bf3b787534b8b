#include <variant>

#include "fuzz/FuzzTargets.h"
#include "protocol/ToyMessages.h"

namespace kelvan::fuzz {

// One notification from the toy, as the link receives it.
void ToyMessages(Bytes data) {
    const auto message = kelvan::ToyMessages::Parse(data);
    if (const auto* chunk = std::get_if<kelvan::ToyMessages::TextChunk>(&message)) {
        // A text chunk is a view inside the notification, never past it.
        KELVAN_FUZZ_CHECK(!data.empty());
        KELVAN_FUZZ_CHECK(chunk->bytes.size() == data.size() - 1);
        KELVAN_FUZZ_CHECK(chunk->bytes.empty() || chunk->bytes.data() == data.data() + 1);
    }
    if (const auto* shortOne = std::get_if<kelvan::ToyMessages::TooShort>(&message)) {
        KELVAN_FUZZ_CHECK(shortOne->length == data.size());
        KELVAN_FUZZ_CHECK(shortOne->length < shortOne->expected);
    }
    // The same bytes parse the same way again: nothing is kept between notifications.
    KELVAN_FUZZ_CHECK(kelvan::ToyMessages::Parse(data) == message);
}

}  // namespace kelvan::fuzz
